#include "simulator/SimulatedTimerManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

namespace {

struct TimerManagerState {
    unsigned shortcutItemUpdates = 0;
};

TimerManagerState& state() {
    KS_ASSERT_MAIN_THREAD();
    return *SharedInstance<TimerManagerState>::get([] { return std::make_shared<TimerManagerState>(); });
}

} // namespace

void SimulatedTimerManager::updateTimerShortcutItem() {
    ++state().shortcutItemUpdates;
}

unsigned SimulatedTimerManager::timerShortcutItemUpdateCount() {
    return state().shortcutItemUpdates;
}
