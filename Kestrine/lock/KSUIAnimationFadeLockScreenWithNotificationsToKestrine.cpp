/*
 * Runs the lock screen's notification exit and, inside it, the return of the home screen's icons.
 * The constructor finds the legacy lock screen through the transition request and builds the
 * handler around it. When started, the handler gets two callbacks: one begins the icon animation
 * after the delay it is given, the other reports the whole animation finished.
 */
#include "lock/KSUIAnimationFadeLockScreenWithNotificationsToKestrine.h"

#include "base/KSShellServices.h"
#include "homescreen/KSUIController.h"
#include "legacylock/KSLockScreenViewController.h"
#include "lock/KSUILockScreenNotificationAnimationHandler.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "sillwork/SWAnimationSettings.h"

#include <utility>

KSUIAnimationFadeLockScreenWithNotificationsToKestrine::
    KSUIAnimationFadeLockScreenWithNotificationsToKestrine(
        std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest)
    : KSUIMainScreenAnimationController(std::move(transitionRequest)) {
    const auto& alertContext = workspaceTransitionRequest()->alertContext();
    const auto deactivating = alertContext ? alertContext->alertToDeactivate() : nullptr;
    // An alert of another type casts to nullptr, but the handler is still made, so startAnimation
    // can use it unchecked.
    _notificationAnimationHandler = std::make_shared<KSUILockScreenNotificationAnimationHandler>(
        deactivating ? std::dynamic_pointer_cast<KSLockScreenViewController>(deactivating->alert())
                     : nullptr);
}

std::shared_ptr<const SWAnimationSettings>
KSUIAnimationFadeLockScreenWithNotificationsToKestrine::animationSettings() const {
    return SWAnimationSettings::settingsWithDuration(kDuration);
}

void KSUIAnimationFadeLockScreenWithNotificationsToKestrine::startAnimation() {
    const std::weak_ptr<KSUIAnimationFadeLockScreenWithNotificationsToKestrine> weakSelf =
        sharedFromThis<KSUIAnimationFadeLockScreenWithNotificationsToKestrine>();
    _notificationAnimationHandler->performAnimationWithAdditionalAnimationsCompletion(
        [](KSUILockScreenNotificationAnimationHandler::Completion completion, double delay) {
            // The handler's completion has to be called on both paths: the icon animation takes it
            // over, and without a home screen it is answered here at once.
            if (const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists()) {
                ui->restoreContentAndUnscatterIconsAnimatedAfterDelayWithCompletion(true, delay,
                                                                                    std::move(completion));
            } else if (completion) {
                completion(true);
            }
        },
        [weakSelf](bool) {
            // The result is ignored, so an exit that was cut short also ends the transition.
            if (const auto self = weakSelf.lock())
                self->_noteAnimationDidFinish();
        });
}
