/*
 * Stores the lock screen controller it is given and, on beginning, activates the applications
 * before the inherited beginning runs, the reverse of the order KSAppExitedWorkspaceTransaction
 * uses.
 */
#include "workspace/KSActivateAppUnderLockScreenWorkspaceTransaction.h"

#include "lock/KSLockScreenViewControllerBase.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"

KSActivateAppUnderLockScreenWorkspaceTransaction::KSActivateAppUnderLockScreenWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request,
    std::shared_ptr<KSLockScreenViewControllerBase> lockScreenController)
    : KSToAppsWorkspaceTransaction(std::move(request)), _lockScreenController(std::move(lockScreenController)) {}

void KSActivateAppUnderLockScreenWorkspaceTransaction::_begin() {
    activateApplications();
    KSToAppsWorkspaceTransaction::_begin();
}
