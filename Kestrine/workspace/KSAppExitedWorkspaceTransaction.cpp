#include "workspace/KSAppExitedWorkspaceTransaction.h"

#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"

void KSAppExitedWorkspaceTransaction::_begin() {
    KSToAppsWorkspaceTransaction::_begin();
    activateApplications();
}

void KSAppExitedWorkspaceTransaction::_didComplete() {
    if (const auto whitePoint = KSSceneLayoutWhitePointAdaptationController::sharedInstance()) {
        whitePoint->updateWhitePointAdaptationStrength();
    }
    KSToAppsWorkspaceTransaction::_didComplete();
}
