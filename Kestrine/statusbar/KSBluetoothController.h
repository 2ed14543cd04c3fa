#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>

struct AudioRoute;
struct BluetoothDevice;

// The paired Bluetooth devices and their state for the status bar. Starts
// watching among the deferred start-up items, on devices with Bluetooth. A
// registry singleton; main thread only.
class KSBluetoothController final : public Object {
public:
    static std::shared_ptr<KSBluetoothController> sharedInstance();
    static std::shared_ptr<KSBluetoothController> sharedInstanceIfExists();

    KSBluetoothController() = default;

    // Starts watching for paired devices; a second call changes nothing.
    void startWatchingForDevices() { _watchingForDevices = true; }
    bool isWatchingForDevices() const { return _watchingForDevices; }

    // The paired devices are the radio's own list, read when asked.
    // The first connected device that reports its battery, or nullptr.
    const BluetoothDevice* firstBTDeviceToReportBatteryLevel() const;
    bool canReportBatteryLevel() const { return firstBTDeviceToReportBatteryLevel() != nullptr; }
    // That device's level in percent; 0 without one.
    std::int32_t batteryLevel() const;
    // The first paired device the route leads to, or nullptr.
    const BluetoothDevice* deviceForAudioRoute(const AudioRoute& route) const;

private:
    bool _watchingForDevices = false;
};
