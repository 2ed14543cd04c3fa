#pragma once

#include "power/PowerSource.h"

#include <memory>
#include <optional>
#include <string>

// The simulated device's power source: its state changes only by simulation
// (tests, the control channel). The device starts on battery, fully charged.
// A registry singleton; main thread only.
class SimulatedPowerSource final : public PowerSource {
public:
    static std::shared_ptr<SimulatedPowerSource> sharedInstance();
    static std::shared_ptr<SimulatedPowerSource> sharedInstanceIfExists();

    const PowerState& state() const override;
    // Makes `state` the device's, posting the change notification (with the
    // status) when it differs. A level outside 0 to 100, or charging without
    // external power or on a charger that cannot charge, changes nothing and
    // answers why (also logged).
    std::optional<std::string> setState(const PowerState& state);
    // A charger is plugged in, and charges the battery unless it is full; or
    // it is pulled out, and the battery stops charging.
    void setExternalPowerConnected(bool connected);

private:
    PowerState _state;
};
