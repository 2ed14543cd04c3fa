#pragma once

#include "foundation/Object.h"
#include "sillwork/SWDescriptionProviding.h"

#include <memory>
#include <string>

class KSIdleTimer;

// What an idle timer reports, each with the reporting timer. Every method is
// optional.
class KSIdleTimerDelegate {
public:
    virtual ~KSIdleTimerDelegate() = default;

    // The timer was reset (or the user came back).
    virtual void idleTimerDidRefresh(KSIdleTimer&) {}
    virtual void idleTimerDidExpire(KSIdleTimer&) {}
    virtual void idleTimerDidReceiveUserEvent(KSIdleTimer&) {}
    // A warning timer's warn stage ran out.
    virtual void idleTimerDidWarn(KSIdleTimer&) {}
};

// The idle timers of the cover pages. They are values: copied, compared and
// made afresh whenever the wanted idle behaviour changes. The ones that
// drive the event server's single user-event timer take it over when they
// are reset, so the timer reset last is the one in force and a timer that is
// replaced simply stops hearing from the server. Main thread only.
class KSIdleTimer : public Object, public SWDescriptionProviding {
public:
    // Restarts the timer and tells the delegate idleTimerDidRefresh.
    virtual void reset() = 0;
    // true for a timer of the same class and configuration.
    virtual bool isEqualToTimer(const KSIdleTimer& other) const = 0;
    bool isEqual(const Object& other) const override;
    virtual std::shared_ptr<KSIdleTimer> copy() const = 0;
    // A copy whose intervals are doubled; nullptr for a timer that has none.
    virtual std::shared_ptr<KSIdleTimer> idleTimerForExtension() const { return nullptr; }

    std::shared_ptr<KSIdleTimerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSIdleTimerDelegate>& delegate) { _delegate = delegate; }

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

protected:
    // Calls the delegate, when there is one, with this timer.
    void _tellDelegate(void (KSIdleTimerDelegate::*call)(KSIdleTimer&));

private:
    std::weak_ptr<KSIdleTimerDelegate> _delegate;
};
