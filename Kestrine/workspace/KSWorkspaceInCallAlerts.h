#pragma once

#include <memory>

class KSFullScreenAlert;

// What the workspace asks of telephony's in-call alert manager: the alert
// shown now, its activation noted, the alert shown again after a tap on the
// call's status bar, and the lock after a call that a lock-button press
// ended. (Whether a call is up it asks of KSModelsHost.) The shell registers
// it when it starts; without it no in-call alert shows and nothing is told.
class KSWorkspaceInCallAlerts {
public:
    virtual ~KSWorkspaceInCallAlerts() = default;

    virtual std::shared_ptr<KSFullScreenAlert> currentActiveInCallAlert() = 0;
    virtual void noteActivatedInCallAlert(std::shared_ptr<KSFullScreenAlert> alert) = 0;
    virtual void reactivateInCallAlertFromStatusBarTap() = 0;
    virtual void maybeLockUIAfterCallEnded() = 0;
};
