#pragma once

#include "backlight/KSIdleTimer.h"
#include "backlight/KSUserEventInterface.h"

// Fires once the user has been absent for the interval: the event server's
// presence mode. Each user event after the reset (or after the presence
// expired) is reported as a user event.
class KSManualIdleTimer final : public KSIdleTimer, public KSUserEventInterfaceObserver {
public:
    // Interval -1, on the shared interface.
    KSManualIdleTimer();
    explicit KSManualIdleTimer(double interval);
    KSManualIdleTimer(double interval, std::shared_ptr<KSUserEventInterface> userEventInterface);

    double interval() const { return _interval; }

    void reset() override;
    bool isEqualToTimer(const KSIdleTimer& other) const override;
    std::shared_ptr<KSIdleTimer> copy() const override;
    std::shared_ptr<KSIdleTimer> idleTimerForExtension() const override;
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

    void userEventTimerPresenceTriggered(KSUserEventInterface&) override;
    void userEventTimerPresenceExpired(KSUserEventInterface&) override;

private:
    std::shared_ptr<KSUserEventInterface> _userEventTimer;
    double _interval;
};
