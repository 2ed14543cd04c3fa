#pragma once

#include "foundation/Object.h"

#include <memory>

// Hears of airplane-mode changes made anywhere on the device.
class RadlRadioPreferencesDelegate {
public:
    virtual ~RadlRadioPreferencesDelegate() = default;
    virtual void airplaneModeChanged() = 0;
};

// The device's radio preferences: airplane mode. Every instance reads the one
// device-wide value; a change made through any of them (or by simulation)
// tells every instance's delegate on the main thread. Main thread only.
class RadlRadioPreferences final : public Object {
public:
    // The delegate is held weakly.
    static std::shared_ptr<RadlRadioPreferences>
    create(const std::shared_ptr<RadlRadioPreferencesDelegate>& delegate);

    // Reads the device-wide value again.
    void refresh();
    bool airplaneMode() const { return _airplaneMode; }
    void setAirplaneMode(bool enabled);

    // The device-wide value, as a simulation sets it (telling every delegate).
    static bool deviceAirplaneMode();
    static void setDeviceAirplaneMode(bool enabled);

private:
    std::weak_ptr<RadlRadioPreferencesDelegate> _delegate;
    std::shared_ptr<Object> _observation;
    bool _airplaneMode = false;
};
