/*
 * Makes sure a failed installation is not forgotten: the user picks a reminder or a retry, and a
 * dismissal without either schedules the install alert again. The flag _actionTaken links the two
 * paths, so a button's handler sets it before anything that may dismiss the alert.
 */
#include "update/KSBaseSoftwareUpdateInstallFailureAlertItem.h"

#include "base/KSLog.h"
#include "update/KSSoftwareUpdateController.h"

#include "toolkit/TKAlertController.h"

void KSBaseSoftwareUpdateInstallFailureAlertItem::willDeactivateForReason(KSAlertItemDeactivateReason reason) {
    // A pended alert is only waiting for its turn, so scheduling the install alert then would be
    // premature.
    if (reason != KSAlertItemDeactivateReason::Pended && !_actionTaken) {
        if (const auto controller = softwareUpdateController()) {
            controller->repopInstallAlertWithDefaultDurationFromNowForReason("Unable to install alert - no action taken");
        }
    }
    KSBaseSoftwareUpdateAlertItem::willDeactivateForReason(reason);
}

void KSBaseSoftwareUpdateInstallFailureAlertItem::_remindMeLater(bool week) {
    // Set before deactivateForButton below. Otherwise the dismissal would look like no action, and
    // a default-duration request would follow the week's one.
    setActionTaken(true);
    KSLogSoftwareUpdate().info("[%{public}@] Remind me later action taken", className());
    if (const auto controller = softwareUpdateController()) {
        const std::string reason = "Remind me later from `" + className() + "`";
        if (week) {
            controller->repopInstallAlertWithWeekDurationFromNowForReason(reason);
        } else {
            controller->repopInstallAlertWithDefaultDurationFromNowForReason(reason);
        }
    }
    deactivateForButton();
}

void KSBaseSoftwareUpdateInstallFailureAlertItem::_installNow() {
    setActionTaken(true);
    KSLogSoftwareUpdate().info("[%{public}@] Install now action taken", className());
    if (const auto controller = softwareUpdateController()) {
        controller->installNowFromSource(KSSoftwareUpdateInstallSource::User);
    }
}

void KSBaseSoftwareUpdateInstallFailureAlertItem::_addRemindMeLaterAndRetryButtons(bool locked, bool weekReminder) {
    // Without buttons _actionTaken stays false unless set from outside, so dismissing the locked
    // form takes the path that brings the install alert back.
    if (locked) {
        return;
    }
    // The choice of duration is captured by value, so it stays as it was when the button was
    // added.
    _addButton<KSBaseSoftwareUpdateInstallFailureAlertItem>(
        "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_REMIND_ME_LATER", TKAlertActionStyle::Cancel,
        [weekReminder](KSBaseSoftwareUpdateInstallFailureAlertItem& item) { item._remindMeLater(weekReminder); });
    _addButton<KSBaseSoftwareUpdateInstallFailureAlertItem>(
        "SOFTWARE_UPDATE_INSTALL_FAILURE_ACTION_RETRY", TKAlertActionStyle::Default,
        [](KSBaseSoftwareUpdateInstallFailureAlertItem& item) { item._installNow(); });
}
