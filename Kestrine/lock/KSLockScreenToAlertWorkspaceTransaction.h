#pragma once

#include "alerts/KSAlertToAlertWorkspaceTransaction.h"

#include <memory>

class KSWorkspaceAlert;

// Replaces the lock screen, the active alert, by another full-screen alert;
// the lock screen hears when the transition is over. Main queue only.
class KSLockScreenToAlertWorkspaceTransaction : public KSAlertToAlertWorkspaceTransaction {
public:
    // The request must deactivate a lock-screen controller (a programming error otherwise).
    explicit KSLockScreenToAlertWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);

    const std::shared_ptr<KSWorkspaceAlert>& deactivatingLockScreenWorkspaceAlert() const {
        return _deactivatingLockScreenWorkspaceAlert;
    }

protected:
    // An activation of another alert over the lock screen fades the lock
    // screen into a full-screen alert adapter, or fades one alert into the
    // other for the logout progress; any other alert keeps the base's choice.
    void _begin() override;
    void _didComplete() override;

private:
    std::shared_ptr<KSWorkspaceAlert> _deactivatingLockScreenWorkspaceAlert;
};
