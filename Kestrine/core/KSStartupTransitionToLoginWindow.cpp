/*
 * Locks as the lock-out destination does, but first flags the login window and then, when the lock
 * asks for an animation, offers one only after a logout. Both steps hang on the base class, which
 * starts the lock and calls back for the animation.
 */
#include "core/KSStartupTransitionToLoginWindow.h"

#include "applications/KSActivationSettings.h"
#include "core/KSStartupTransitionContext.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "update/KSUIStartupToLoginWindowAnimationController.h"

#include "sillwork/SWSettingFlag.h"

KSStartupTransitionToLoginWindow::KSStartupTransitionToLoginWindow(
    std::shared_ptr<const KSStartupTransitionContext> context)
    : KSStartupTransitionToLockOut(KSStartupTransitionDestination::LoginWindow, std::move(context)) {}

void KSStartupTransitionToLoginWindow::performTransitionWithCompletionBlock(std::function<void()> completionBlock) {
    // The flag is set before the base class starts the lock, so that it is in place by then.
    // Without a view controller there is nothing to flag, and locking goes ahead.
    if (const auto& loginWindow = lockScreenManager().lockScreenViewController()) {
        loginWindow->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAnimateOthersSuspension);
    }
    KSStartupTransitionToLockOut::performTransitionWithCompletionBlock(std::move(completionBlock));
}

std::shared_ptr<KSUIAnimationController> KSStartupTransitionToLoginWindow::suggestedLockAnimationForTransitionRequest(
    const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) {
    // A start without a logout takes the base answer, which is null.
    if (!context()->isLogout()) {
        return KSStartupTransitionToLockOut::suggestedLockAnimationForTransitionRequest(request);
    }
    return KSUIStartupToLoginWindowAnimationController::withTransitionRequestOverlay(request, context()->overlay());
}
