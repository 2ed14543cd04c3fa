#pragma once

#include "foundation/SystemNotificationCenter.h"
#include "power/LiquidSensor.h"
#include "simulator/SimulatedStateSource.h"

// The simulated device's liquid sensor, set by simulation. Each report is also
// published system-wide, as the accessory service does, even when it is the
// same as the last one.
class SimulatedLiquidSensor final : public SimulatedStateSource<SimulatedLiquidSensor, LiquidSensor> {
public:
    void setState(const LiquidSensorState& state) {
        SimulatedStateSource::setState(state);
        const auto center = SystemNotificationCenter::sharedInstance();
        center->setState(LiquidSensor::kWetDryStateNotification, state.liquidDetected ? 1 : 0);
        center->post(LiquidSensor::kWetDryStateNotification);
    }
};
