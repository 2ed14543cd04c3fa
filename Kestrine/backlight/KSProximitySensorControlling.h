#pragma once

// What switches the proximity sensor's detection and resets its calibration.
class KSProximitySensorControlling {
public:
    virtual ~KSProximitySensorControlling() = default;
    virtual bool isProximityDetectionEnabled() const = 0;
    virtual void setProximityDetectionEnabled(bool enabled) = 0;
    virtual void resetProximityCalibration() = 0;
};
