#pragma once

#include "foundation/PlatformStateService.h"

#include <string_view>

// What the liquid sensor in the charging port reports.
struct LiquidSensorState {
    bool liquidDetected = false;

    bool operator==(const LiquidSensorState& other) const = default;
};

// The device's liquid sensor; without an installed implementation it detects nothing.
class LiquidSensor : public PlatformStateService<LiquidSensor, LiquidSensorState> {
public:
    static constexpr std::string_view kDidChangeNotification = "LiquidSensorDidChangeNotification";
    // The accessory service also publishes the port's wetness system-wide under
    // this name, in its state: 0 dry, any other value wet; posted with each report.
    static constexpr std::string_view kWetDryStateNotification = "com.orvane.ioam.accessory.vhi.stateChange";
};
