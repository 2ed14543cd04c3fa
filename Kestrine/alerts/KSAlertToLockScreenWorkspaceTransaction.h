#pragma once

#include "alerts/KSAlertToAlertWorkspaceTransaction.h"

#include <memory>

// The alert-to-alert change when the alert that becomes top is the lock
// screen. Main queue only.
class KSAlertToLockScreenWorkspaceTransaction : public KSAlertToAlertWorkspaceTransaction {
public:
    explicit KSAlertToLockScreenWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);
};
