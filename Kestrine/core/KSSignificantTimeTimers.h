#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <memory>
#include <string>

class RunLoopTimer;

// The application object's two clocks of the calendar: the midnight timer
// and the daylight-saving timer, each announcing a significant time change
// when it fires. A wake from sleep fires a timer whose time passed while
// asleep and sets the others again. Owned by the application object, which
// re-arms them at boot and after each platform time change. The timers and
// the wake observation hold it weakly: once it is gone they do nothing.
class KSSignificantTimeTimers final : public Object {
public:
    // Re-arms both timers, then, when `post`, announces the change in-process
    // (without user info).
    void significantTimeDidChange(bool post);
    // The midnight timer fires at 00:00:05 of the next calendar day.
    void setupMidnightTimer();
    void setUpDaylightSavingsTimer();
    const std::shared_ptr<RunLoopTimer>& midnightTimer() const { return _midnightTimer; }
    Date midnightFireDate() const { return _midnightFireDate; }
    const std::shared_ptr<RunLoopTimer>& daylightSavingsTimer() const { return _daylightSavingsTimer; }

    // Tells other processes and the shell that the day or the time moved.
    static void postSignificantTimeChangedNotificationWithLogMessage(const std::string& logMessage);

private:
    void setDaylightSavingsTimer(std::shared_ptr<RunLoopTimer> timer);
    // After a sleep the timers (on media time) are late: one that should have
    // fired fires now, the others are set again.
    void adjustTimersAfterSleep();
    void adjustMidnightTimerAfterSleep();
    void adjustDaylightSavingsTimerAfterSleep();

    std::shared_ptr<RunLoopTimer> _midnightTimer;
    Date _midnightFireDate;
    std::shared_ptr<RunLoopTimer> _daylightSavingsTimer;
};
