#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

class KSUserEventInterface;

// What the interface tells the observer of its last reset. Every method is
// optional.
class KSUserEventInterfaceObserver {
public:
    virtual ~KSUserEventInterfaceObserver() = default;

    virtual void userEventTimerReceivedUserEvent(KSUserEventInterface&) {}
    virtual void userEventTimerPresenceTriggered(KSUserEventInterface&) {}
    virtual void userEventTimerPresenceExpired(KSUserEventInterface&) {}
    virtual void userEventTimerUserIdled(KSUserEventInterface&) {}
    virtual void userEventTimerUserUnidled(KSUserEventInterface&) {}
};

// The cover idle timers' way to the event server's one user-event timer: it
// arms the timer on behalf of one observer at a time (the one that reset it
// last, held weakly) and turns the server's user-event notifications into
// calls on that observer. The backlight controller arms the same timer on its
// own, so whichever reset came last decides what the timer does.
// Main thread only; the notifications arrive on the main queue.
class KSUserEventInterface final : public Object {
public:
    static std::shared_ptr<KSUserEventInterface> create();
    // An interface listening to the server's notifications (the shared one,
    // or one of a test's own).
    static std::shared_ptr<KSUserEventInterface> make();
    ~KSUserEventInterface() override;

    // Keeps the observer (replacing the previous one) and re-arms the
    // server's timer with the interval and mode.
    void resetWithIntervalModeObserver(double interval, std::int64_t mode,
                                       const std::shared_ptr<KSUserEventInterfaceObserver>& observer);
    // The server posts one "occurred" notification at the next user event.
    void callbackOnNextUserEvent();

private:
    KSUserEventInterface() = default;
    void _startObserving();

    std::weak_ptr<KSUserEventInterfaceObserver> _observer;
    std::vector<int> _tokens;

    // Modes 1 (presence), 2 (idle) and 3 (idle since the last user event)
    // pass unchanged; any other value switches the timer off (0).
    static std::int32_t _hidModeForMode(std::int64_t mode);
};
