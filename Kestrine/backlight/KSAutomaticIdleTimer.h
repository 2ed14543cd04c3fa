#pragma once

#include "backlight/KSIdleTimer.h"
#include "backlight/KSUserEventInterface.h"

#include <cstdint>

// Fires when the user has been idle for the interval (the event server's
// idle mode: counted from the reset with own mode 0, from the last user
// event otherwise) and refreshes when the user comes back. When it reports
// user events, every one of them is passed on, one at a time.
class KSAutomaticIdleTimer final : public KSIdleTimer, public KSUserEventInterfaceObserver {
public:
    // Mode 0, interval -1, no reports, on the shared interface.
    KSAutomaticIdleTimer();
    KSAutomaticIdleTimer(std::int64_t mode, double interval, bool reportUserEvents);
    KSAutomaticIdleTimer(std::int64_t mode, double interval, bool reportUserEvents,
                         std::shared_ptr<KSUserEventInterface> userEventInterface);

    std::int64_t mode() const { return _mode; }
    double interval() const { return _interval; }
    bool shouldReportUserEvents() const { return _shouldReportUserEvents; }

    void reset() override;
    // Mode, interval and interface (not the report flag).
    bool isEqualToTimer(const KSIdleTimer& other) const override;
    std::shared_ptr<KSIdleTimer> copy() const override;
    std::shared_ptr<KSIdleTimer> idleTimerForExtension() const override;
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

    void userEventTimerUserIdled(KSUserEventInterface&) override;
    void userEventTimerUserUnidled(KSUserEventInterface&) override;
    void userEventTimerReceivedUserEvent(KSUserEventInterface&) override;

private:
    std::shared_ptr<KSUserEventInterface> _userEventTimer;
    double _interval;
    std::int64_t _mode;
    bool _shouldReportUserEvents;
};
