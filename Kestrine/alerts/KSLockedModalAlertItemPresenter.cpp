#include "alerts/KSLockedModalAlertItemPresenter.h"

#include "alerts/KSAlertItem.h"
#include "alerts/KSSharedModalAlertItemPresenter.h"
#include "animations/KSDismissableOverlay.h"
#include "base/KSShellServices.h"
#include "lock/KSLockScreenActionContextFactory.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSNotificationsWorkspaceProvider.h"
#include "workspace/KSUILockOptions.h"

#include "foundation/Value.h"

KSLockedModalAlertItemPresenter::KSLockedModalAlertItemPresenter(
    std::shared_ptr<KSSharedModalAlertItemPresenter> sharedModalAlertItemPresenter)
    : _modalAlertPresenter(std::move(sharedModalAlertItemPresenter)) {}

void KSLockedModalAlertItemPresenter::presentAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem,
                                                               bool animated) {
    const std::shared_ptr<KSLockScreenManager> lockManager = KSShellServices::current().lock().lockScreenManager();
    lockManager->setBiometricAutoUnlockingDisabledForReason(true, KSDisableTesselReasonModalAlertItem);
    if (alertItem->unlocksScreen()) {
        lockManager->unlockUIFromSourceWithOptions(KSUnlockSource::Notification, {.turnOnScreenFirst = true});
    }
    _modalAlertPresenter->presentAlertItemIsLockedAnimated(alertItem, lockManager->isUILocked(), animated);
    const auto workspace = alertItem->dismissesOverlaysOnLockScreen()
                               ? KSShellServices::current().workspace().mainWorkspaceIfExists()
                               : nullptr;
    if (workspace) {
        // The control centre goes first, then the notification centre.
        if (const auto& controlCenter = workspace->providers().animations.controlCenter;
            controlCenter && controlCenter->isShowing()) {
            controlCenter->dismissAnimatedWithCompletion(nullptr);
        }
        if (const auto& notifications = workspace->providers().notifications) {
            notifications->dismissNotificationCenterIfVisible();
        }
    }
}

void KSLockedModalAlertItemPresenter::dismissAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem,
                                                               bool animated) {
    _modalAlertPresenter->dismissAlertItemAnimated(alertItem, animated);
    KSShellServices::current().lock().lockScreenManager()->setBiometricAutoUnlockingDisabledForReason(
        false, KSDisableTesselReasonModalAlertItem);
}

std::shared_ptr<KSLockScreenActionContext> KSLockedModalAlertItemPresenter::lockScreenActionContext() const {
    const std::shared_ptr<KSAlertItem> item = _modalAlertPresenter->currentlyPresentedAlertItem();
    return item ? KSShellServices::current()
                      .lock().lockScreenActionContextFactory()
                      ->lockScreenActionContextForAlertItem(item)
                : nullptr;
}
