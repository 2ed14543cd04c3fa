#pragma once

#include "foundation/PlatformStateService.h"
#include "foundation/Value.h"

#include <string_view>

// The battery and external power of the device.
struct PowerState {
    // Percent of a full charge, 0 to 100.
    int batteryLevel = 100;
    bool charging = false;
    bool externalPowerConnected = false;
    // The charger plugged in can charge the battery (a weak one cannot).
    bool chargerCanCharge = true;

    bool operator==(const PowerState& other) const = default;
};

// The device's power source. Without an installed implementation the device
// stays on battery, fully charged. The change notification carries the
// status as user info.
class PowerSource : public PlatformStateService<PowerSource, PowerState> {
public:
    static constexpr std::string_view kDidChangeNotification = "PowerSourceDidChangeNotification";
    static constexpr int kMaximumBatteryLevel = 100;

    // The power source's status as the shell reads it: {"CurrentCapacity":
    // the level, "MaxCapacity": 100, "ExternalConnected", "ExternalChargeCapable"
    // (on external power that can charge the battery), "IsCharging",
    // "FullyCharged" (on external power at 100), "AtCriticalLevel" (empty and
    // not charging: the device cannot keep running)}.
    Value status() const;
};
