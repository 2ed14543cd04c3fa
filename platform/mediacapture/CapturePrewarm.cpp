/*
 * Keeps, per client name, the time its latest prewarm ends, along with one count across all
 * clients, in a single shared state.
 */
#include "mediacapture/CapturePrewarm.h"

#include "foundation/Clock.h"
#include "foundation/SingletonRegistry.h"

#include <map>
#include <memory>

namespace {

struct PrewarmState {
    std::map<std::string, Date> prewarmedUntil;
    int count = 0;
};

PrewarmState& state() {
    return *SharedInstance<PrewarmState>::get([] { return std::make_shared<PrewarmState>(); });
}

} // namespace

void CapturePrewarm::prewarmWithClient(const std::string& client) {
    state().prewarmedUntil[client] = Clock::current().now().dateByAddingTimeInterval(kDuration);
    ++state().count;
}

// A prewarm made at 100 still holds at 109.9 but not at 110, since the comparison is strict. An
// unknown client gets false.
bool CapturePrewarm::isPrewarmedForClient(const std::string& client) {
    const auto found = state().prewarmedUntil.find(client);
    return found != state().prewarmedUntil.end() && Clock::current().now() < found->second;
}

int CapturePrewarm::prewarmCount() {
    return state().count;
}
