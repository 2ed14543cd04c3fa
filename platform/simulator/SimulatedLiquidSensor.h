#pragma once

#include "power/LiquidSensor.h"
#include "simulator/SimulatedStateSource.h"

// The simulated device's liquid sensor, set by simulation.
class SimulatedLiquidSensor final : public SimulatedStateSource<SimulatedLiquidSensor, LiquidSensor> {};
