#pragma once

#include <memory>

class TQBatteryDevice;
class TQBatteryDeviceController;

// The first of the controller's connected devices that is the device's own
// battery, or nullptr when none is.
std::shared_ptr<const TQBatteryDevice> ks_deviceInternalBattery(const TQBatteryDeviceController& controller);
