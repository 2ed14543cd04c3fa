#include "alerts/KSLockedModalAlertItemPresenter.h"

#include "alerts/KSAlertItem.h"
#include "alerts/KSSharedModalAlertItemPresenter.h"
#include "base/KSShellServices.h"
#include "lock/KSLockScreenActionContextFactory.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSNotificationsWorkspaceProvider.h"
#include "workspace/KSUILockOptions.h"

#include "foundation/Value.h"

namespace {
// An unlock asked for by a system alert.
} // namespace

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
    if (alertItem->dismissesOverlaysOnLockScreen()) {
        const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
        if (const auto& notifications = workspace ? workspace->providers().notifications : nullptr) {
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
