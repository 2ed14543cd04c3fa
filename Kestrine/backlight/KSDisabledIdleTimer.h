#pragma once

#include "backlight/KSIdleTimer.h"
#include "backlight/KSUserEventInterface.h"

// An idle timer that never fires: its reset switches the event server's
// user-event timer off and reports a refresh.
class KSDisabledIdleTimer final : public KSIdleTimer, public KSUserEventInterfaceObserver {
public:
    // On the shared user-event interface.
    KSDisabledIdleTimer();
    explicit KSDisabledIdleTimer(std::shared_ptr<KSUserEventInterface> userEventInterface);

    void reset() override;
    bool isEqualToTimer(const KSIdleTimer& other) const override;
    std::shared_ptr<KSIdleTimer> copy() const override;

private:
    std::shared_ptr<KSUserEventInterface> _userEventTimer;
};
