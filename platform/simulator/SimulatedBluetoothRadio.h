#pragma once

#include "simulator/SimulatedStateSource.h"

#include <cstdint>
#include <string>
#include <vector>

// A device paired with the simulated device.
struct SimulatedBluetoothDevice {
    std::string address = {};
    // The device's major and minor class as one number (16 and 20 are headphones).
    std::int32_t type = 0;
    bool connected = false;
    bool supportsBatteryLevel = false;
    // In percent.
    std::int32_t batteryLevel = 0;
    // The services in use, a bit each.
    std::uint32_t connectedServices = 0;

    bool operator==(const SimulatedBluetoothDevice& other) const = default;
};

// What the simulated device's Bluetooth radio is doing.
struct SimulatedBluetoothRadioState {
    // Other devices can find and connect to this one.
    bool connectable = false;
    bool anyoneScanning = false;
    bool anyoneAdvertising = false;
    // A device is connected.
    bool connected = false;
    // In the order they were paired.
    std::vector<SimulatedBluetoothDevice> pairedDevices = {};

    bool operator==(const SimulatedBluetoothRadioState& other) const = default;
};

// The simulated device's Bluetooth radio (on a device whose profile answers
// the "bluetooth" capability).
class SimulatedBluetoothRadio final : public SimulatedStateSource<SimulatedBluetoothRadio, SimulatedBluetoothRadioState> {
public:
    static constexpr std::string_view kDidChangeNotification = "SimulatedBluetoothRadioDidChangeNotification";
};
