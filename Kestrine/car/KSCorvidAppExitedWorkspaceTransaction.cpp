/*
 * Lays the car out again after an application exited. The animation is started ahead of the base
 * begin, and its alongside block clears the screen controller's top display, so the exited
 * application does not remain recorded there.
 */
#include "car/KSCorvidAppExitedWorkspaceTransaction.h"

#include "animations/KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "applications/KSProcessSettings.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSUICorvidNullAnimationController.h"
#include "workspace/KSViewControllerTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"

#include "foundation/InternalInconsistencyException.h"

KSCorvidAppExitedWorkspaceTransaction::KSCorvidAppExitedWorkspaceTransaction(
    std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request,
    const std::shared_ptr<KSWorkspaceApplication>& exitedApp)
    : KSCorvidAppToAppWorkspaceTransaction(std::move(request)) {
    // A null application passes this check; the relaunch setting is looked at only when there is
    // one.
    KS_ASSERT(!exitedApp || !exitedApp->boolForProcessSetting(kKSProcessSettingRelaunchAfterExiting),
              "Invalid parameter not satisfying: ![app "
              "boolForProcessSetting:kKSProcessSettingRelaunchAfterExiting]");
}

void KSCorvidAppExitedWorkspaceTransaction::_begin() {
    // The car shows the launcher as soon as the exit is known; the layout's
    // own perform starts the animation again.
    _beginAnimation();
    KSCorvidAppToAppWorkspaceTransaction::_begin();
}

// The context provider gets no activating application, and the one being left as the deactivating
// side.
std::shared_ptr<KSUIAnimationController> KSCorvidAppExitedWorkspaceTransaction::_setupAnimation() {
    auto animation = std::make_shared<KSUICorvidNullAnimationController>(
        std::make_shared<KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider>(
            nullptr, _fromApplicationEntity()),
        corvidScreenController());
    // Held weakly, so the block does not keep the screen controller alive; if the controller is
    // gone, there is no display left to clear.
    const std::weak_ptr<KSCorvidScreenController> weakController = corvidScreenController();
    animation->transitionCoordinator()->animateAlongsideTransitionCompletion(
        [weakController](const TKViewControllerTransitionCoordinator&) {
            if (const auto controller = weakController.lock()) {
                controller->setEffectiveTopDisplay(nullptr, false, nullptr);
            }
        },
        nullptr);
    return animation;
}
