/*
 * Runs the inherited beginning before activating the applications, and on completion updates the
 * white point strength, where there is a controller for it, before the inherited completion.
 */
#include "workspace/KSAppExitedWorkspaceTransaction.h"

#include "base/KSShellServices.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"

void KSAppExitedWorkspaceTransaction::_begin() {
    KSToAppsWorkspaceTransaction::_begin();
    activateApplications();
}

void KSAppExitedWorkspaceTransaction::_didComplete() {
    if (const auto whitePoint = KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController()) {
        whitePoint->updateWhitePointAdaptationStrength();
    }
    KSToAppsWorkspaceTransaction::_didComplete();
}
