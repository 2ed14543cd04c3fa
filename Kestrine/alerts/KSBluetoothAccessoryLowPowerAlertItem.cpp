/*
 * Fills localized formats with the accessory's name and charge, and adds a close button to the
 * alert's controller when the device is not locked. The base class's configuration runs in both
 * cases.
 */
#include "alerts/KSBluetoothAccessoryLowPowerAlertItem.h"

#include "alerts/KSAlertController.h"
#include "icons/KSIconStrings.h"
#include "workspace/KSShellStateHost.h"

#include "foundation/LogFormat.h"
#include "toolkit/TKAlertController.h"

KSBluetoothAccessoryLowPowerAlertItem::KSBluetoothAccessoryLowPowerAlertItem(std::string accessoryName,
                                                                             std::int64_t batteryLevel)
    : _batteryLevel(batteryLevel), _accessoryName(std::move(accessoryName)) {}

std::string KSBluetoothAccessoryLowPowerAlertItem::alertTitle() const {
    return LogFormat::format(KSIconLocalizedString("ACCESSORY_LOW_POWER_TITLE"), {_accessoryName});
}

std::string KSBluetoothAccessoryLowPowerAlertItem::alertMessage() const {
    // The cast comes before the division, so a level of 20 reaches the formatter as 0.2; dividing
    // the integers would give 0.
    return LogFormat::format(
        KSIconLocalizedString("ACCESSORY_LOW_POWER_MESSAGE"),
        {KSShellFormattedPercentStringForNumber(static_cast<double>(_batteryLevel) / 100.0)});
}

void KSBluetoothAccessoryLowPowerAlertItem::configureRequirePasscodeForActions(
    bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    if (locked) {
        return;
    }
    // The action may outlive the item, so it refers to it weakly; a press after the item has gone
    // does nothing.
    const std::weak_ptr<KSBluetoothAccessoryLowPowerAlertItem> weakSelf =
        sharedFromThis<KSBluetoothAccessoryLowPowerAlertItem>();
    alertController()->addAction(std::make_shared<TKAlertAction>(
        KSIconLocalizedString("CLOSE"), TKAlertActionStyle::Cancel, [weakSelf](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) {
                self->deactivateForButton();
            }
        }));
}
