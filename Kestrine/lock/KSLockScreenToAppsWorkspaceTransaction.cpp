#include "lock/KSLockScreenToAppsWorkspaceTransaction.h"

#include "workspace/KSMainWorkspaceTransitionRequest.h"

KSLockScreenToAppsWorkspaceTransaction::KSLockScreenToAppsWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSAlertToAppsWorkspaceTransaction(std::move(request)) {}
