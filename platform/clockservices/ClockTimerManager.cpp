/*
 * Passes update requests on to whichever manager the program has installed; with none installed, a
 * request does nothing.
 */
#include "clockservices/ClockTimerManager.h"

#include "foundation/PlatformBackend.h"

void ClockTimerManager::install(std::shared_ptr<ClockTimerManager> manager) {
    PlatformBackend<ClockTimerManager>::install(std::move(manager));
}

void ClockTimerManager::updateTimerShortcutItem() {
    if (const std::shared_ptr<ClockTimerManager> manager = PlatformBackend<ClockTimerManager>::installed()) {
        manager->timerShortcutItemNeedsUpdate();
    }
}
