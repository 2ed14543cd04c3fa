#pragma once

#include "bluetooth/BluetoothRadio.h"
#include "simulator/SimulatedStateSource.h"

// The simulated device's Bluetooth radio, set by simulation.
class SimulatedBluetoothRadio final : public SimulatedStateSource<SimulatedBluetoothRadio, BluetoothRadio> {};
