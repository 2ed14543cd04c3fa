/*
 * Keeps one shared flag for whether protected data can be read, and posts a notice on the matching
 * side of each change.
 */
#include "toolkit/TKProtectedData.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <memory>
#include <string>

namespace {

struct ProtectedDataState {
    bool available = true;
};

ProtectedDataState& state() {
    return *SharedInstance<ProtectedDataState>::get([] { return std::make_shared<ProtectedDataState>(); });
}

} // namespace

bool TKApplicationIsProtectedDataAvailable() {
    return state().available;
}

void TKApplicationSetProtectedDataAvailable(bool available) {
    if (state().available == available) {
        return;
    }
    // This notice goes out while the flag still reads true; the one further down goes out once it
    // reads true again.
    if (!available) {
        NotificationCenter::defaultCenter()->post(std::string(TKApplicationProtectedDataWillBecomeUnavailable));
    }
    state().available = available;
    if (available) {
        NotificationCenter::defaultCenter()->post(std::string(TKApplicationProtectedDataDidBecomeAvailable));
    }
}
