#include "update/KSSoftwareUpdateUnableToInstallAlertItem.h"

#include "alerts/KSAlertController.h"
#include "icons/KSIconStrings.h"

#include "softwareupdate/SUManagerClient.h"
#include "toolkit/TKAlertController.h"

namespace {

constexpr std::int64_t kBatteryConstraint = 1;
constexpr std::int64_t kNetworkConstraint = 2;
constexpr std::int64_t kDiskSpaceConstraint = 4;

} // namespace

void KSSoftwareUpdateUnableToInstallAlertItem::configureRequirePasscodeForActions(bool locked,
                                                                                  bool requirePasscodeForActions) {
    KSBaseSoftwareUpdateInstallFailureAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    const auto controller = alertController();
    if (_error && _error->isUpdateError(SUErrorCodeUpdateUnavailable)) {
        controller->setAlertTitle(KSIconLocalizedString("SOFTWARE_UPDATE_INSTALL_FAILURE_UNAVAILABLE_TITLE"));
        controller->setMessage(KSIconLocalizedString("SOFTWARE_UPDATE_INSTALL_FAILURE_UNAVAILABLE_BODY"));
        _addButton<KSSoftwareUpdateUnableToInstallAlertItem>(
            "OK", TKAlertActionStyle::Cancel,
            [](KSSoftwareUpdateUnableToInstallAlertItem& item) { item._remindMeLater(false); });
        return;
    }
    std::string message = KSIconStringWithName(
        KSIconLocalizedString("SOFTWARE_UPDATE_INSTALL_FAILURE_GENERIC_ALERT_BODY"), updateName());
    _insufficientDiskSpace = false;
    if (_error && _error->isUpdateError(SUErrorCodeInstallationConstraintsUnmet)) {
        // The constraints are compared as a whole: several at once read as the general case.
        switch (_error->userInfo[SUInstallationConstraintsUnmetKey].integerValue()) {
        case kDiskSpaceConstraint:
            _insufficientDiskSpace = true;
            break;
        case kNetworkConstraint:
            message = KSIconLocalizedString("SOFTWARE_UPDATE_INSTALL_FAILURE_NETWORK_ALERT_BODY");
            break;
        case kBatteryConstraint:
            message = KSIconStringWithName(KSIconLocalizedString("SOFTWARE_UPDATE_INSTALL_FAILURE_BATTERY_ALERT_BODY"),
                                           std::to_string(SUManager::kRequiredBatteryLevelForInstallation) + "%");
            break;
        default:
            break;
        }
    }
    controller->setAlertTitle(KSIconLocalizedString("SOFTWARE_UPDATE_INSTALL_FAILURE_ALERT_TITLE"));
    controller->setMessage(message);
    _addRemindMeLaterAndRetryButtons(locked, _insufficientDiskSpace);
}
