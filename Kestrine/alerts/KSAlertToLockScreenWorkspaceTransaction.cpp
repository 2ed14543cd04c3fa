#include "alerts/KSAlertToLockScreenWorkspaceTransaction.h"

#include "workspace/KSMainWorkspaceTransitionRequest.h"

KSAlertToLockScreenWorkspaceTransaction::KSAlertToLockScreenWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSAlertToAlertWorkspaceTransaction(std::move(request)) {}
