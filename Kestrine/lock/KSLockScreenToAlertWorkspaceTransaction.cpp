#include "lock/KSLockScreenToAlertWorkspaceTransaction.h"

#include "workspace/KSMainWorkspaceTransitionRequest.h"

KSLockScreenToAlertWorkspaceTransaction::KSLockScreenToAlertWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSAlertToAlertWorkspaceTransaction(std::move(request)) {}
