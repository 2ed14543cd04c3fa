#pragma once

#include "foundation/PlatformStateService.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
    // The monitor posts the warning name with state 1 when the user should be
    // warned that the device is too warm, and another state when the warning
    // should go; the shell answers on the decision name, state 1 for cooling
    // down and 0 for ignoring the warning.
    static constexpr std::string_view kWarningAlertName = "com.orvane.system.thermalwarning";
    static constexpr std::string_view kWarningDecisionName = "com.orvane.system.thermalwarning.decision";

    // The raw level at which the monitor's mitigation behaviour number
    // `behavior` begins: ten steps per behaviour.
    virtual std::int32_t thresholdForBehavior(std::int32_t behavior) const { return behavior * 10; }
    // The monitor's state as lines for a diagnostic event: the raw level now.
    virtual std::vector<std::string> diagnosticStateEntries() const {
        return {"ThermalPressureLevel=" + std::to_string(state().level)};
    }
};
