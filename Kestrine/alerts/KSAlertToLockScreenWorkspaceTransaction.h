#pragma once

#include "alerts/KSAlertToAlertWorkspaceTransaction.h"

#include <memory>

// The alert-to-alert change when the alert that becomes top is the lock
// screen: the lock screen hears whether its next unlock should return to a
// call, and a remote or plug-in alert leaving fades out to it before the
// stack changes. Main queue only.
class KSAlertToLockScreenWorkspaceTransaction : public KSAlertToAlertWorkspaceTransaction {
public:
    // The request's alert to activate must be a lock-screen controller (a programming error otherwise).
    explicit KSAlertToLockScreenWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);

protected:
    void _begin() override;

private:
    // During a call on this device, the legacy lock screen returns to the
    // call on its next unlock unless the in-call alert left by the home button.
    void _noteReturnToCallIfNecessary() const;
};
