#pragma once

#include "clockservices/ClockTimerManager.h"

#include <memory>

// The simulated device's clock timer manager: it has no shortcut item to
// draw, so it counts the requests. A registry singleton; main thread.
class SimulatedTimerManager final : public ClockTimerManager {
public:
    static std::shared_ptr<SimulatedTimerManager> sharedInstance();

    void timerShortcutItemNeedsUpdate() override;
    static unsigned timerShortcutItemUpdateCount();

private:
    unsigned _shortcutItemUpdates = 0;
};
