#pragma once

#include "power/ThermalSensor.h"
#include "simulator/SimulatedStateSource.h"

// The simulated device's thermal monitor, set by simulation.
class SimulatedThermalSensor final : public SimulatedStateSource<SimulatedThermalSensor, ThermalSensor> {};
