#pragma once

#include <string_view>

// The clock application's services as the shell sees them.
//
// A notification request of the clock is an alarm when its user info holds a
// non-empty string under kClockAlarmIdentifierKey; the others are its timers.
inline constexpr std::string_view kClockAlarmIdentifierKey = "ClockAlarmIdentifier";
// A running countdown timer names itself with a non-empty string under this key.
inline constexpr std::string_view kClockTimerIdentifierKey = "ClockTimerIdentifier";
// An alarm's request that a snooze made holds true under this key.
inline constexpr std::string_view kClockAlarmIsFromSnoozeKey = "ClockAlarmIsFromSnooze";

// The clock's timer manager: it keeps the timer shortcut item of the clock's
// icon in step with the running timer when asked. The simulated device has
// no shortcut item to draw, so it counts the requests. Main thread.
class SimulatedTimerManager {
public:
    SimulatedTimerManager() = delete;

    static void updateTimerShortcutItem();
    static unsigned timerShortcutItemUpdateCount();
};
