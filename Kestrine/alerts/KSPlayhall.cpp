#include "alerts/KSPlayhall.h"

#include "foundation/SingletonRegistry.h"
#include "playhall/PHGameService.h"

#include <utility>

namespace {

// Loaded once for the process, and forgotten with the singletons between tests.
std::optional<bool>& loaded() {
    static std::optional<bool> state;
    static bool registered = false;
    if (!registered) {
        registered = true;
        SingletonRegistry::registerReset([] {
            state.reset();
            registered = false;
        });
    }
    return state;
}

} // namespace

bool KSPlayhall::_loadPlayhallIfNecessary() {
    std::optional<bool>& state = loaded();
    if (!state) {
        state = PHGameService::sharedInstance()->load();
    }
    return *state;
}

bool KSPlayhall::hasAuthenticatedAccount() {
    return _loadPlayhallIfNecessary() && PHGameService::sharedInstance()->hasAuthenticatedPlayer();
}

void KSPlayhall::removeHistoryForGameWithBundleIdentifier(const std::string& bundleIdentifier, Completion completion) {
    if (!_loadPlayhallIfNecessary()) {
        if (completion) {
            completion(std::string("The game service is not installed"));
        }
        return;
    }
    PHGameService::sharedInstance()->removeHistoryForGameWithBundleIdentifier(bundleIdentifier, std::move(completion));
}
