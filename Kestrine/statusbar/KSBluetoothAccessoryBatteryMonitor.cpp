#include "statusbar/KSBluetoothAccessoryBatteryMonitor.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "core/Kestrine.h"
#include "icons/KSIconStrings.h"

#include "batterydevices/TQBatteryDevice.h"
#include "batterydevices/TQBatteryDeviceController.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/LogFormat.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKAlertController.h"

#include <sstream>

KSBluetoothAccessoryLowPowerAlertItem::KSBluetoothAccessoryLowPowerAlertItem(std::string accessoryName,
                                                                             std::int64_t batteryLevel)
    : _batteryLevel(batteryLevel), _accessoryName(std::move(accessoryName)) {}

std::string KSBluetoothAccessoryLowPowerAlertItem::alertTitle() const {
    return LogFormat::format(KSIconLocalizedString("ACCESSORY_LOW_POWER_TITLE"), {_accessoryName});
}

std::string KSBluetoothAccessoryLowPowerAlertItem::alertMessage() const {
    return LogFormat::format(
        KSIconLocalizedString("ACCESSORY_LOW_POWER_MESSAGE"),
        {Kestrine::formattedPercentStringForNumber(static_cast<double>(_batteryLevel) / 100.0)});
}

void KSBluetoothAccessoryLowPowerAlertItem::configureRequirePasscodeForActions(
    bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    if (locked) {
        return;
    }
    const std::weak_ptr<KSBluetoothAccessoryLowPowerAlertItem> weakSelf =
        sharedFromThis<KSBluetoothAccessoryLowPowerAlertItem>();
    alertController()->addAction(std::make_shared<TKAlertAction>(
        KSIconLocalizedString("CLOSE"), TKAlertActionStyle::Cancel, [weakSelf](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) {
                self->deactivateForButton();
            }
        }));
}

std::shared_ptr<KSBluetoothAccessoryBatteryMonitor> KSBluetoothAccessoryBatteryMonitor::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSBluetoothAccessoryBatteryMonitor>::get([] {
        auto monitor = std::make_shared<KSBluetoothAccessoryBatteryMonitor>();
        monitor->_startWatching();
        return monitor;
    });
}

std::shared_ptr<KSBluetoothAccessoryBatteryMonitor>
KSBluetoothAccessoryBatteryMonitor::sharedInstanceIfExists() {
    return SharedInstance<KSBluetoothAccessoryBatteryMonitor>::ifExists();
}

void KSBluetoothAccessoryBatteryMonitor::_startWatching() {
    const std::weak_ptr<KSBluetoothAccessoryBatteryMonitor> weakSelf =
        sharedFromThis<KSBluetoothAccessoryBatteryMonitor>();
    TQBatteryDeviceController::sharedInstance()->addDeviceChangeHandlerWithIdentifier(
        [weakSelf](const std::shared_ptr<const TQBatteryDevice>& device) {
            if (!device) {
                return;
            }
            DispatchQueue::main()->async([weakSelf, device] {
                const auto self = weakSelf.lock();
                if (self &&
                    device->productIdentifier() ==
                        TQBatteryDeviceController::kLowPowerAlertAccessoryProductIdentifier &&
                    device->vendor() == 1) {
                    self->_popLowPowerAlertForAccessoryIfNecessary(*device);
                }
            });
        },
        kHandlerIdentifier);
}

KSBluetoothAccessoryBatteryMonitor::~KSBluetoothAccessoryBatteryMonitor() {
    if (const auto controller = TQBatteryDeviceController::sharedInstanceIfExists()) {
        controller->removeDeviceChangeHandlerWithIdentifier(kHandlerIdentifier);
    }
}

void KSBluetoothAccessoryBatteryMonitor::_popLowPowerAlertForAccessoryIfNecessary(
    const TQBatteryDevice& device) {
    const std::string& name = device.name();
    const bool wasLow = _accessoryNamesInLowPower.contains(name);
    if (device.isLowBattery() && device.isConnected()) {
        if (!wasLow) {
            _accessoryNamesInLowPower.insert(name);
            KSAlertItemsController::sharedInstance()->activateAlertItem(
                std::make_shared<KSBluetoothAccessoryLowPowerAlertItem>(name, device.percentCharge()));
        }
    } else if (!device.isLowBattery() && wasLow) {
        _accessoryNamesInLowPower.erase(name);
    }
}

std::string KSBluetoothAccessoryBatteryMonitor::description() const {
    std::ostringstream text;
    text << "<KSBluetoothAccessoryBatteryMonitor: " << this << "; Accessory Names in Low Power = {";
    for (const std::string& name : _accessoryNamesInLowPower) {
        text << " " << name;
    }
    text << " }>";
    return text.str();
}
