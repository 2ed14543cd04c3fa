#pragma once

#include "foundation/Object.h"

#include <memory>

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

private:
    bool _watchingForDevices = false;
};
