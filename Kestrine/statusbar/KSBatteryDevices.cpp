/*
 * A linear search over the controller's connected devices that stops at the first internal one and
 * shares its ownership with the caller.
 */
#include "statusbar/KSBatteryDevices.h"

#include "batterydevices/TQBatteryDeviceController.h"

std::shared_ptr<const TQBatteryDevice> ks_deviceInternalBattery(const TQBatteryDeviceController& controller) {
    for (const auto& device : controller.connectedDevices()) {
        if (device->isInternal()) {
            return device;
        }
    }
    return nullptr;
}
