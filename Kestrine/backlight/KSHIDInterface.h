#pragma once

#include "backlight/KSProximitySensorControlling.h"

#include "foundation/Object.h"

#include <memory>

// The switch of the event server's proximity detection, used by the
// proximity sensor manager. A registry singleton; main thread only.
class KSHIDInterface final : public Object, public KSProximitySensorControlling {
public:
    static std::shared_ptr<KSHIDInterface> create();

    bool isProximityDetectionEnabled() const override { return _proximityDetectionEnabled; }
    // Sends only a change.
    void setProximityDetectionEnabled(bool enabled) override;
    void resetProximityCalibration() override;

private:
    bool _proximityDetectionEnabled = false;
};
