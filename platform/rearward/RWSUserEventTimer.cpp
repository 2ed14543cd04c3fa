/*
 * Keeps one pending run loop timer behind a small state machine. A reset picks the mode and the
 * first deadline, a user event pushes the deadline out by the full interval, and an expiry posts
 * its notification and leaves nothing armed until the next event or reset. The mode decides what
 * both an event and an expiry mean. Between resets, the idled and present flags keep the two
 * halves of a notification pair alternating, so "idled" is not posted twice without an "unidled"
 * between.
 */
#include "rearward/RWSUserEventTimer.h"

#include "rearward/RWSHistory.h"
#include "rearward/RWSLogHID.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/Clock.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"

#include <algorithm>
#include <cmath>
#include <string>

std::shared_ptr<RWSUserEventTimer> RWSUserEventTimer::sharedInstance() {
    return SharedInstance<RWSUserEventTimer>::get([] { return std::make_shared<RWSUserEventTimer>(); });
}

std::shared_ptr<RWSUserEventTimer> RWSUserEventTimer::sharedInstanceIfExists() {
    return SharedInstance<RWSUserEventTimer>::ifExists();
}

// Starting from the creation time gives IdleSinceLastUserEvent a moment to count from before any
// input has come.
RWSUserEventTimer::RWSUserEventTimer() : _lastUserEventTime(Clock::current().mediaTime()) {}

RWSUserEventTimer::~RWSUserEventTimer() {
    _disarm();
}

void RWSUserEventTimer::resetWithModeInterval(std::int32_t mode, double interval) {
    KS_ASSERT_MAIN_THREAD();
    RWSHistory::sharedInstance()->record("resetUserEventTimer",
                                         Value{{"mode", mode}, {"interval", interval}});
    // Both flags are dropped without a post: a reset while idle sends no "unidled", and the next
    // event finds nothing to undo.
    _idled = false;
    _present = false;
    _interval = interval;
    // Set before the checks, so both early returns leave the timer off, though the refused
    // interval is kept.
    _mode = RWSUserEventTimerMode::Off;
    if (mode < 0 || mode > 3) {
        RWSLogHID().error("Switching the user-event timer off: %d is not a timer mode", mode);
        _disarm();
        return;
    }
    // Off accepts any interval because it never arms. For the other modes zero is valid and
    // expires right away.
    if (mode != 0 && !(std::isfinite(interval) && interval >= 0)) {
        RWSLogHID().info("Switching the user-event timer off: mode %d with an interval of %f", mode,
                         interval);
        _disarm();
        return;
    }
    _mode = static_cast<RWSUserEventTimerMode>(mode);
    const TimeInterval now = Clock::current().mediaTime();
    switch (_mode) {
    case RWSUserEventTimerMode::Off:
        _disarm();
        break;
    case RWSUserEventTimerMode::Presence:
    case RWSUserEventTimerMode::Idle:
        _arm(now + interval);
        break;
    case RWSUserEventTimerMode::IdleSinceLastUserEvent:
        // With the last event at 100 and an interval of 30, a reset at 110 arms for 130; a reset
        // at 200 arms for 200, not for a time already past.
        _arm(std::max(now, _lastUserEventTime + interval));
        break;
    }
}

void RWSUserEventTimer::notifyOnNextUserEvent() {
    KS_ASSERT_MAIN_THREAD();
    RWSHistory::sharedInstance()->record("notifyOnNextUserEvent");
    _notifyOnNextUserEvent = true;
}

void RWSUserEventTimer::noteUserEvent() {
    KS_ASSERT_MAIN_THREAD();
    const TimeInterval now = Clock::current().mediaTime();
    // Stamped before the mode is looked at, so events count even while the timer is off.
    _lastUserEventTime = now;
    if (_notifyOnNextUserEvent) {
        // Cleared before the post, so a new request made while the notification is being delivered
        // is not wiped.
        _notifyOnNextUserEvent = false;
        _post(kRWSHIDServicesUserEventOccurred);
    }
    switch (_mode) {
    case RWSUserEventTimerMode::Off:
        return;
    case RWSUserEventTimerMode::Presence:
        if (!_present) {
            _present = true;
            _post(kRWSHIDServicesUserEventPresent);
        }
        break;
    case RWSUserEventTimerMode::Idle:
    case RWSUserEventTimerMode::IdleSinceLastUserEvent:
        if (_idled) {
            _idled = false;
            _post(kRWSHIDServicesUserEventUnIdled);
        }
        break;
    }
    _arm(now + _interval);
}

void RWSUserEventTimer::_arm(TimeInterval fireTime) {
    _disarm();
    // The callback holds only a weak reference, so a pending timer does not keep this object
    // alive. This needs an object already owned by a shared_ptr, which rules out arming from the
    // constructor.
    const std::weak_ptr<RWSUserEventTimer> weakSelf = sharedFromThis<RWSUserEventTimer>();
    _timer = RunLoopTimer::withTimeInterval(
        fireTime - Clock::current().mediaTime(), false, [weakSelf](RunLoopTimer&) {
            if (std::shared_ptr<RWSUserEventTimer> self = weakSelf.lock()) {
                self->_fire();
            }
        });
    RunLoop::main().addTimerForMode(_timer, RunLoopMode::Common);
}

void RWSUserEventTimer::_disarm() {
    if (_timer) {
        _timer->invalidate();
        _timer = nullptr;
    }
}

void RWSUserEventTimer::_fire() {
    // Dropped before posting, so a reset made in response can arm a fresh timer without it being
    // cleared here afterwards.
    _timer = nullptr;
    switch (_mode) {
    case RWSUserEventTimerMode::Off:
        return;
    case RWSUserEventTimerMode::Presence:
        _present = false;
        _post(kRWSHIDServicesUserEventPresenceExpired);
        return;
    case RWSUserEventTimerMode::Idle:
    case RWSUserEventTimerMode::IdleSinceLastUserEvent:
        _idled = true;
        _post(kRWSHIDServicesUserEventIdled);
        return;
    }
}

void RWSUserEventTimer::_post(std::string_view name) {
    RWSHistory::sharedInstance()->record("postUserEventNotification", Value{{"name", std::string(name)}});
    SystemNotificationCenter::sharedInstance()->post(name);
}

void RWSHIDServicesResetUserEventTimer(std::int32_t mode, float duration) {
    RWSUserEventTimer::sharedInstance()->resetWithModeInterval(mode, duration);
}

void RWSHIDServicesNotifyOnNextUserEvent() {
    RWSUserEventTimer::sharedInstance()->notifyOnNextUserEvent();
}

TimeInterval RWSHIDServicesLastUserEventTime() {
    return RWSUserEventTimer::sharedInstance()->lastUserEventTime();
}

bool RWSHIDServicesSafeToResetIdleTimer() {
    return RWSUserEventTimer::sharedInstance()->isSafeToResetIdleTimer();
}
