#include "update/KSSoftwareUpdateDownloadFailedAlertItem.h"

#include "alerts/KSAlertController.h"
#include "base/KSShellServices.h"
#include "update/KSSetupManager.h"

#include "toolkit/TKAlertController.h"

void KSSoftwareUpdateDownloadFailedAlertItem::configureRequirePasscodeForActions(bool locked,
                                                                                 bool requirePasscodeForActions) {
    KSBaseSoftwareUpdateAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    const auto setup = KSShellServices::current().update().setupManagerIfExists();
    const bool inSetup = setup && setup->isInSetupMode();
    const auto controller = alertController();
    // The code of any domain: the storage sheet is the manager's and the device's alike.
    if (_error && _error->code == SUErrorCodeNotEnoughSpace) {
        controller->setAlertTitle(KSIconLocalizedString("SOFTWARE_UPDATE_DOWNLOAD_FAILURE_STORAGE_ALERT_TITLE"));
        controller->setMessage(KSIconStringWithName(
            KSIconLocalizedString(inSetup ? "SOFTWARE_UPDATE_DOWNLOAD_FAILURE_STORAGE_ALERT_BODY_GREETEL"
                                          : "SOFTWARE_UPDATE_DOWNLOAD_FAILURE_STORAGE_ALERT_BODY"),
            updateName()));
        if (!inSetup) {
            _addButton<KSSoftwareUpdateDownloadFailedAlertItem>(
                "SOFTWARE_UPDATE_DOWNLOAD_FAILURE_STORAGE_ALERT_ACTION", TKAlertActionStyle::Default,
                [](KSSoftwareUpdateDownloadFailedAlertItem& item) {
                    item.activateDisplayWithURL(KSSoftwareUpdateStorageSettingsURL);
                    item.deactivateForButton();
                });
        }
        _addButton<KSSoftwareUpdateDownloadFailedAlertItem>(
            "SOFTWARE_UPDATE_DOWNLOAD_FAILURE_STORAGE_ALERT_CANCEL", TKAlertActionStyle::Cancel,
            [](KSSoftwareUpdateDownloadFailedAlertItem& item) { item.deactivateForButton(); });
        return;
    }
    controller->setAlertTitle(KSIconLocalizedString("SOFTWARE_UPDATE_DOWNLOAD_FAILURE_ALERT_TITLE"));
    controller->setMessage(
        KSIconStringWithName(KSIconLocalizedString("SOFTWARE_UPDATE_DOWNLOAD_FAILURE_ALERT_BODY_GENERIC"), updateName()));
    _addButton<KSSoftwareUpdateDownloadFailedAlertItem>(
        "SOFTWARE_UPDATE_DOWNLOAD_FAILURE_ALERT_CANCEL", TKAlertActionStyle::Cancel,
        [](KSSoftwareUpdateDownloadFailedAlertItem& item) { item.deactivateForButton(); });
    if (!inSetup) {
        _addButton<KSSoftwareUpdateDownloadFailedAlertItem>(
            "SOFTWARE_UPDATE_DOWNLOAD_FAILURE_ALERT_ACTION", TKAlertActionStyle::Default,
            [](KSSoftwareUpdateDownloadFailedAlertItem& item) {
                item.activateSoftwareUpdateSettingsDisplay();
                item.deactivateForButton();
            });
    }
}
