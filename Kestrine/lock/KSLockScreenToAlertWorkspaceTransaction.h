#pragma once

#include "alerts/KSAlertToAlertWorkspaceTransaction.h"

#include <memory>

// Replaces the lock screen, the active alert, by another full-screen alert.
// Main queue only.
class KSLockScreenToAlertWorkspaceTransaction : public KSAlertToAlertWorkspaceTransaction {
public:
    explicit KSLockScreenToAlertWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);
};
