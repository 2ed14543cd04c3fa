#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string_view>

class RunLoopTimer;

// System-wide notifications of the user-event timer (SystemNotificationCenter).
inline constexpr std::string_view kRWSHIDServicesUserEventIdled = "com.orvane.rearwardd.userEventsIdled";
inline constexpr std::string_view kRWSHIDServicesUserEventUnIdled = "com.orvane.rearwardd.userEventsUnidled";
inline constexpr std::string_view kRWSHIDServicesUserEventPresent = "com.orvane.rearwardd.userEventPresent";
inline constexpr std::string_view kRWSHIDServicesUserEventPresenceExpired =
    "com.orvane.rearwardd.userEventPresenceExpired";
inline constexpr std::string_view kRWSHIDServicesUserEventOccurred = "com.orvane.rearwardd.userEventOccurred";

enum class RWSUserEventTimerMode : std::int32_t {
    Off = 0,
    // "present" at the first user event after the reset or after the
    // presence expired, "presence expired" once the interval passes without
    // a user event.
    Presence = 1,
    // "idled" once the interval passes without a user event, counted from the
    // reset or the last event after it; "unidled" at the next event.
    Idle = 2,
    // As Idle, but counted from the last user event even when it came before
    // the reset, so a reset long after the user left idles at once.
    IdleSinceLastUserEvent = 3,
};

// The event server's user-event timer of the shell's process: one timer,
// re-armed by every reset, so whichever reset came last decides what it does.
// Every input the server takes (buttons, switches, touches) is a user event.
// Notifications are posted as the timer's state changes, on the main run
// loop. A singleton of the registry; main thread only.
class RWSUserEventTimer final : public Object {
public:
    static std::shared_ptr<RWSUserEventTimer> sharedInstance();
    static std::shared_ptr<RWSUserEventTimer> sharedInstanceIfExists();

    RWSUserEventTimer();
    ~RWSUserEventTimer() override;

    // A mode outside 0-3, or an interval that is negative or not finite,
    // switches the timer off (logged).
    void resetWithModeInterval(std::int32_t mode, double interval);
    // The next user event, and only that one, posts "occurred".
    void notifyOnNextUserEvent();
    // Called by the server for every input it takes.
    void noteUserEvent();

    RWSUserEventTimerMode mode() const { return _mode; }
    double interval() const { return _interval; }
    // Idle modes: the interval ran out and no user event came since.
    bool isIdle() const { return _idled; }
    // Media time of the last user event; the timer's creation before any.
    TimeInterval lastUserEventTime() const { return _lastUserEventTime; }
    // Whether the server lets the shell reset its idle timer yet: from the
    // start, unless a test plays a server that is still booting.
    bool isSafeToResetIdleTimer() const { return _safeToResetIdleTimer; }
    void setSafeToResetIdleTimer(bool safe) { _safeToResetIdleTimer = safe; }

private:
    void _arm(TimeInterval fireTime);
    void _disarm();
    void _fire();
    static void _post(std::string_view name);

    RWSUserEventTimerMode _mode = RWSUserEventTimerMode::Off;
    double _interval = 0;
    bool _idled = false;
    // Presence mode: a user event came since the reset or the last expiry.
    bool _present = false;
    bool _notifyOnNextUserEvent = false;
    bool _safeToResetIdleTimer = true;
    TimeInterval _lastUserEventTime;
    std::shared_ptr<RunLoopTimer> _timer;
};

// The shell's calls. The duration is in seconds.
void RWSHIDServicesResetUserEventTimer(std::int32_t mode, float duration);
void RWSHIDServicesNotifyOnNextUserEvent();
// Media time of the last user event.
TimeInterval RWSHIDServicesLastUserEventTime();
// Whether the server is far enough along for the shell to reset its idle
// timer (the timer's isSafeToResetIdleTimer).
bool RWSHIDServicesSafeToResetIdleTimer();
