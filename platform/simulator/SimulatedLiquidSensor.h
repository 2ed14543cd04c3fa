#pragma once

#include "simulator/SimulatedStateSource.h"

// What the simulated device's liquid sensor in the charging port reports.
struct SimulatedLiquidSensorState {
    bool liquidDetected = false;

    bool operator==(const SimulatedLiquidSensorState& other) const = default;
};

class SimulatedLiquidSensor final : public SimulatedStateSource<SimulatedLiquidSensor, SimulatedLiquidSensorState> {
public:
    static constexpr std::string_view kDidChangeNotification = "SimulatedLiquidSensorDidChangeNotification";
};
