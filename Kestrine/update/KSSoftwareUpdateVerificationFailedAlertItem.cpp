#include "update/KSSoftwareUpdateVerificationFailedAlertItem.h"

#include "icons/KSIconStrings.h"

std::string KSSoftwareUpdateVerificationFailedAlertItem::alertTitle() const {
    return KSIconLocalizedString("SOFTWARE_UPDATE_VERIFICATION_FAILED_ALERT_TITLE");
}

std::string KSSoftwareUpdateVerificationFailedAlertItem::alertMessage() const {
    return KSIconStringWithName(KSIconLocalizedString("SOFTWARE_UPDATE_VERIFICATION_FAILED_ALERT_BODY"), updateName());
}

void KSSoftwareUpdateVerificationFailedAlertItem::configureRequirePasscodeForActions(bool locked,
                                                                                     bool requirePasscodeForActions) {
    KSBaseSoftwareUpdateInstallFailureAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    _addRemindMeLaterAndRetryButtons(locked, false);
}
