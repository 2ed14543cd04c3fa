#pragma once

#include "simulator/SimulatedStateSource.h"

// What the simulated device's Bluetooth radio is doing.
struct SimulatedBluetoothRadioState {
    // Other devices can find and connect to this one.
    bool connectable = false;
    bool anyoneScanning = false;
    bool anyoneAdvertising = false;
    // A device is connected.
    bool connected = false;

    bool operator==(const SimulatedBluetoothRadioState& other) const = default;
};

// The simulated device's Bluetooth radio (on a device whose profile answers
// the "bluetooth" capability).
class SimulatedBluetoothRadio final : public SimulatedStateSource<SimulatedBluetoothRadio, SimulatedBluetoothRadioState> {
public:
    static constexpr std::string_view kDidChangeNotification = "SimulatedBluetoothRadioDidChangeNotification";
};
