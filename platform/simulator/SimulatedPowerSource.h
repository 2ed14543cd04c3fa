#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Posted in process after each change of the power state, with the power
// source as object and its status (SimulatedPowerSource::status) as user info.
inline constexpr std::string_view kSimulatedPowerSourceDidChangeNotification =
    "SimulatedPowerSourceDidChangeNotification";

// The battery and external power of the simulated device.
struct SimulatedPowerState {
    // Percent of a full charge, 0 to 100.
    int batteryLevel = 100;
    bool charging = false;
    bool externalPowerConnected = false;
    // The charger plugged in can charge the battery (a weak one cannot).
    bool chargerCanCharge = true;

    bool operator==(const SimulatedPowerState& other) const = default;
};

// The simulated device's power source: its state changes only by simulation
// (tests, the control channel), and the shell reads it as the power source's
// status. The device starts on battery, fully charged. A singleton of the
// registry; main thread only.
class SimulatedPowerSource final : public Object {
public:
    static constexpr int kMaximumBatteryLevel = 100;

    static std::shared_ptr<SimulatedPowerSource> sharedInstance();
    static std::shared_ptr<SimulatedPowerSource> sharedInstanceIfExists();

    const SimulatedPowerState& state() const;
    // Makes `state` the device's, posting the change notification when it
    // differs. A level outside 0 to 100, or charging without external power
    // or on a charger that cannot charge, changes nothing and answers why
    // (also logged).
    std::optional<std::string> setState(const SimulatedPowerState& state);
    // A charger is plugged in, and charges the battery unless it is full; or
    // it is pulled out, and the battery stops charging.
    void setExternalPowerConnected(bool connected);

    // The power source's status as the shell reads it: {"CurrentCapacity":
    // the level, "MaxCapacity": 100, "ExternalConnected", "ExternalChargeCapable"
    // (on external power that can charge the battery), "IsCharging",
    // "FullyCharged" (on external power at 100)}.
    Value status() const;

private:
    SimulatedPowerState _state;
};
