#pragma once

#include "foundation/PlatformStateService.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A device paired with this one.
struct BluetoothDevice {
    std::string address = {};
    // The device's major and minor class as one number (16 and 20 are headphones).
    std::int32_t type = 0;
    bool connected = false;
    bool supportsBatteryLevel = false;
    // In percent.
    std::int32_t batteryLevel = 0;
    // The services in use, a bit each.
    std::uint32_t connectedServices = 0;

    bool operator==(const BluetoothDevice& other) const = default;
};

// What the device's Bluetooth radio is doing.
struct BluetoothRadioState {
    // Other devices can find and connect to this one.
    bool connectable = false;
    bool anyoneScanning = false;
    bool anyoneAdvertising = false;
    // A device is connected.
    bool connected = false;
    // In the order they were paired.
    std::vector<BluetoothDevice> pairedDevices = {};
    // The address of the hands-free device whose voice command runs now;
    // empty while none does.
    std::string voiceCommandDeviceAddress = {};

    bool operator==(const BluetoothRadioState& other) const = default;
};

// The device's Bluetooth radio (on a device that answers the "bluetooth"
// capability). Without an installed implementation nothing is paired.
class BluetoothRadio : public PlatformStateService<BluetoothRadio, BluetoothRadioState> {
public:
    static constexpr std::string_view kDidChangeNotification = "BluetoothRadioDidChangeNotification";
};
