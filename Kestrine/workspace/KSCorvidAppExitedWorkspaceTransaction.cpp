/*
 * Puts the car back on its launcher when an application exits, by clearing the top display before
 * the inherited transaction begins.
 */
#include "workspace/KSCorvidAppExitedWorkspaceTransaction.h"

#include "car/KSCorvidScreenController.h"
#include "workspace/KSProcessSettings.h"
#include "workspace/KSWorkspaceApplication.h"

#include "foundation/InternalInconsistencyException.h"

KSCorvidAppExitedWorkspaceTransaction::KSCorvidAppExitedWorkspaceTransaction(
    std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request,
    const std::shared_ptr<KSWorkspaceApplication>& exitedApp)
    : KSCorvidAppToAppWorkspaceTransaction(std::move(request)) {
    // A null application passes; one set to relaunch after exiting does not belong here.
    KS_ASSERT(!exitedApp || !exitedApp->boolForProcessSetting(kKSProcessSettingRelaunchAfterExiting),
              "Invalid parameter not satisfying: ![app boolForProcessSetting:kKSProcessSettingRelaunchAfterExiting]");
}

void KSCorvidAppExitedWorkspaceTransaction::_begin() {
    // The car shows the launcher as soon as the exit is known.
    _doCommit();
    KSCorvidAppToAppWorkspaceTransaction::_begin();
}

void KSCorvidAppExitedWorkspaceTransaction::_doCommit() {
    // No display, no trigger and no animation. This replaces the inherited commit, so no animation
    // case is worked out here.
    corvidScreenController()->setEffectiveTopDisplay(nullptr, false, nullptr);
}
