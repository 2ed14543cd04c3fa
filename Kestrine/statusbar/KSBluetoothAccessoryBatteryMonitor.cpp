/*
 * Turns the battery library's device reports into low-power alerts for one accessory model.
 * create() registers a handler that moves each report to the main queue, filters it by product and
 * vendor, and passes it to _popLowPowerAlertForAccessoryIfNecessary. That method remembers the
 * names already alerted in _accessoryNamesInLowPower, which is what keeps repeated low reports
 * from alerting again.
 */
#include "statusbar/KSBluetoothAccessoryBatteryMonitor.h"

#include "base/KSShellServices.h"
#include "statusbar/KSStatusBarHost.h"

#include "batterydevices/TQBatteryDevice.h"
#include "batterydevices/TQBatteryDeviceController.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <sstream>

std::shared_ptr<KSBluetoothAccessoryBatteryMonitor> KSBluetoothAccessoryBatteryMonitor::create() {
    KS_ASSERT_MAIN_THREAD();
    auto monitor = std::make_shared<KSBluetoothAccessoryBatteryMonitor>();
    // Watching starts here and not in a constructor, because sharedFromThis needs a shared_ptr
    // that already owns the object.
    monitor->_startWatching();
    return monitor;
}

std::shared_ptr<KSBluetoothAccessoryBatteryMonitor> KSStatusBarServices::bluetoothAccessoryBatteryMonitor() {
    return _made(_bluetoothAccessoryBatteryMonitor, &KSBluetoothAccessoryBatteryMonitor::create);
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
                // The block holds the device strongly but the monitor weakly, so a report still
                // queued when the monitor goes away is dropped.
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
    // The IfExists form avoids making a controller at tear-down just to remove a handler from it.
    if (const auto controller = TQBatteryDeviceController::sharedInstanceIfExists()) {
        controller->removeDeviceChangeHandlerWithIdentifier(kHandlerIdentifier);
    }
}

void KSBluetoothAccessoryBatteryMonitor::_popLowPowerAlertForAccessoryIfNecessary(
    const TQBatteryDevice& device) {
    const std::string& name = device.name();
    const bool wasLow = _accessoryNamesInLowPower.contains(name);
    // Reports of 20% low, 19% low, 60% not low and 18% low give alerts at 20% and 18%. A report
    // that is low but disconnected matches neither branch, so the name stays in the set and
    // reconnecting while still low brings no second alert.
    if (device.isLowBattery() && device.isConnected()) {
        if (!wasLow) {
            _accessoryNamesInLowPower.insert(name);
            if (const auto& host = KSShellServices::current().statusBar().statusBarHost()) {
                host->activateLowPowerAlertForAccessory(name, device.percentCharge());
            }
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
