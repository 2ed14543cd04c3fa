/*
 * Builds the alert's text and its restart button, and schedules the reboot that both the button
 * and an unlock lead to. The reboot waits on the main queue independently of the alert, which is
 * dismissed without waiting for it.
 */
#include "update/KSRestoreFailureAlertItem.h"

#include "alerts/KSAlertController.h"
#include "applications/KSPlatformController.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "workspace/KSRestartHost.h"

#include "dispatch/DispatchQueue.h"
#include "toolkit/TKAlertController.h"

KSRestoreFailureAlertItem::KSRestoreFailureAlertItem() {
    setAllowInSetup(true);
}

std::string KSRestoreFailureAlertItem::alertMessage() const {
    // Without a platform controller the name put into the text is empty.
    const auto platform = KSShellServices::current().applications().platformControllerIfExists();
    return KSIconStringWithName(KSIconLocalizedString("RESTORE_FAILURE_ALERT_BODY_TEXT"),
                                platform ? platform->localizedPlatformName() : std::string());
}

void KSRestoreFailureAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    const std::weak_ptr<KSRestoreFailureAlertItem> weakSelf = sharedFromThis<KSRestoreFailureAlertItem>();
    alertController()->addAction(std::make_shared<TKAlertAction>(
        KSIconLocalizedString("RESTORE_FAILURE_ALERT_RESTART_BUTTON_TITLE"), TKAlertActionStyle::Cancel,
        [weakSelf](TKAlertAction&) {
            // Stands outside the lock check, so the reboot is scheduled even if the item is
            // already gone; the weak pointer keeps the action from holding the item alive.
            _restart();
            if (const auto self = weakSelf.lock()) {
                self->deactivateForButton();
            }
        }));
}

void KSRestoreFailureAlertItem::performUnlockAction() {
    _restart();
    deactivateForButton();
}

void KSRestoreFailureAlertItem::_restart() {
    DispatchQueue::main()->after(kRestartDelay, [] {
        // Looked up only after the delay; with no restart host by then, nothing reboots.
        if (const auto& restart = KSShellServices::current().workspace().restartHost()) {
            restart->rebootForReason("KSRestoreFailureAlertItem");
        }
    });
}
