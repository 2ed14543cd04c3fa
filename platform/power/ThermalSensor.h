#pragma once

#include "foundation/PlatformStateService.h"

#include <cstdint>
#include <string_view>

// What the device's thermal monitor reports: its raw pressure level.
struct ThermalSensorState {
    std::int32_t level = 0;

    bool operator==(const ThermalSensorState& other) const = default;
};

// The device's thermal monitor; without an installed implementation the
// device stays at its working temperature.
class ThermalSensor : public PlatformStateService<ThermalSensor, ThermalSensorState> {
public:
    static constexpr std::string_view kDidChangeNotification = "ThermalSensorDidChangeNotification";
    // System-wide names (SystemNotificationCenter) whose states say how cold
    // the device is (1 moderately, 2 very) and whether sunlight warms it.
    static constexpr std::string_view kColdPressureName = "com.orvane.system.thermalpressurelevel.cold";
    static constexpr std::string_view kSunlightStateName = "com.orvane.system.thermalsunlightstate";

    // The raw level at which the monitor's mitigation behaviour number
    // `behavior` begins: ten steps per behaviour.
    virtual std::int32_t thresholdForBehavior(std::int32_t behavior) const { return behavior * 10; }
};
