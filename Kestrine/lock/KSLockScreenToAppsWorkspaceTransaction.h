#pragma once

#include "alerts/KSAlertToAppsWorkspaceTransaction.h"

#include <memory>

// Takes the lock screen down and brings the request's applications (or the
// home screen) on screen: an unlock. Main queue only.
class KSLockScreenToAppsWorkspaceTransaction : public KSAlertToAppsWorkspaceTransaction {
public:
    explicit KSLockScreenToAppsWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);
};
