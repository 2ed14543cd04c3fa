#pragma once

#include "foundation/Object.h"

#include <string>

// One battery the device knows of: its own (internal) battery or that of a
// connected accessory. A record: the controller replaces a device's record
// when the battery changes, so one handed out never changes.
class TQBatteryDevice final : public Object {
public:
    struct State {
        // Unique among the connected devices.
        std::string identifier;
        std::string name;
        bool internal = false;
        // It can power the device (a charging case, the device's own battery).
        bool powerSource = false;
        bool charging = false;
        // 0 to 100.
        int percentCharge = 0;
        // The maker's numbers for its product and for itself.
        int productIdentifier = 0;
        int vendor = 0;
        // The battery's own judgement that it runs low.
        bool lowBattery = false;
        // A device keeps its record for a moment after it goes out of reach.
        bool connected = true;

        bool operator==(const State& other) const = default;
    };

    explicit TQBatteryDevice(State state);

    const std::string& identifier() const { return _state.identifier; }
    const std::string& name() const { return _state.name; }
    bool isInternal() const { return _state.internal; }
    bool isPowerSource() const { return _state.powerSource; }
    bool isCharging() const { return _state.charging; }
    int percentCharge() const { return _state.percentCharge; }
    int productIdentifier() const { return _state.productIdentifier; }
    int vendor() const { return _state.vendor; }
    bool isLowBattery() const { return _state.lowBattery; }
    bool isConnected() const { return _state.connected; }
    const State& state() const { return _state; }

    std::string description() const override;

private:
    State _state;
};
