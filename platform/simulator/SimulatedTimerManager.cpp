/*
 * Counts update requests per instance, while the static getter reads the count of the registry's
 * shared instance, so requests made on another instance do not show in it.
 */
#include "simulator/SimulatedTimerManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<SimulatedTimerManager> SimulatedTimerManager::sharedInstance() {
    return SharedInstance<SimulatedTimerManager>::get(
        [] { return std::make_shared<SimulatedTimerManager>(); });
}

void SimulatedTimerManager::timerShortcutItemNeedsUpdate() {
    KS_ASSERT_MAIN_THREAD();
    ++_shortcutItemUpdates;
}

unsigned SimulatedTimerManager::timerShortcutItemUpdateCount() {
    KS_ASSERT_MAIN_THREAD();
    return sharedInstance()->_shortcutItemUpdates;
}
