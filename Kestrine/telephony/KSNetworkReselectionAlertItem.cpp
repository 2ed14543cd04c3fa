#include "telephony/KSNetworkReselectionAlertItem.h"

#include "alerts/KSAlertController.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSWorkspaceFunctions.h"

KSNetworkReselectionAlertItem::KSNetworkReselectionAlertItem()
    : KSPhoneAlertItem(KSIconLocalizedString("NETWORK_LOST"), KSIconLocalizedString("NETWORK_LOST_TEXT")) {}

void KSNetworkReselectionAlertItem::configureRequirePasscodeForActions(bool locked,
                                                                       bool requirePasscodeForActions) {
    const std::int32_t cause = KSShellServices::current().telephony().telephonyManager()->registrationCauseCode();
    const bool restricted = cause >= 2 && cause <= 6;
    _setTitleBodyText(KSIconLocalizedString(restricted ? "NETWORK_RESTRICTED" : "NETWORK_LOST"),
                      KSIconLocalizedString(restricted ? "NETWORK_RESTRICTED_TEXT" : "NETWORK_LOST_TEXT"));
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    if (locked) {
        return;
    }
    _addActionTitled(KSIconLocalizedString("DISMISS_ALERT"), nullptr);
    const std::weak_ptr<KSNetworkReselectionAlertItem> weakSelf =
        sharedFromThis<KSNetworkReselectionAlertItem>();
    _addActionTitled(KSIconLocalizedString("SETTINGS"), [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_showPrefs();
        }
    });
    alertController()->setPreferredAction(alertController()->actions().back());
}

void KSNetworkReselectionAlertItem::_showPrefs() {
    KSWorkspaceOpenURL(kCarrierSettingsURL, KSLaunchSource::Alert, false, {});
}

std::string KSNetworkReselectionAlertItem::lockLabel() const {
    return KSIconLocalizedString("NETWORK_LOST_LOCK_LABEL");
}

std::string KSNetworkReselectionAlertItem::shortLockLabel() const {
    return KSIconLocalizedString("NETWORK_LOST_LOCK_LABEL_SHORT");
}

void KSNetworkReselectionAlertItem::performUnlockAction() {
    _showPrefs();
    deactivate();
}
