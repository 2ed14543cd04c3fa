#include "update/KSSoftwareUpdateAvailableAlertItem.h"

#include "toolkit/TKAlertController.h"

std::string KSSoftwareUpdateAvailableAlertItem::alertTitle() const {
    return KSIconLocalizedString("SOFTWARE_UPDATE_AVAILABLE_ALERT_TITLE");
}

std::string KSSoftwareUpdateAvailableAlertItem::alertMessage() const {
    return KSIconStringWithName(KSIconLocalizedString("SOFTWARE_UPDATE_AVAILABLE_ALERT_BODY"), updateName());
}

void KSSoftwareUpdateAvailableAlertItem::configureRequirePasscodeForActions(bool locked,
                                                                            bool requirePasscodeForActions) {
    KSBaseSoftwareUpdateAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    _addButton<KSSoftwareUpdateAvailableAlertItem>("SOFTWARE_UPDATE_AVAILABLE_ALERT_CANCEL", TKAlertActionStyle::Cancel,
                                                   [](KSSoftwareUpdateAvailableAlertItem& item) {
                                                       item.deactivateForButton();
                                                   });
    _addButton<KSSoftwareUpdateAvailableAlertItem>("SOFTWARE_UPDATE_AVAILABLE_ALERT_ACTION", TKAlertActionStyle::Default,
                                                   [](KSSoftwareUpdateAvailableAlertItem& item) {
                                                       item.activateSoftwareUpdateSettingsDisplay();
                                                       item.deactivateForButton();
                                                   });
}
