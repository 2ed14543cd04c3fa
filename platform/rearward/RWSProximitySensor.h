#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Posted system-wide on every change of the proximity state the sensor
// reports; the name's state is 1 while an object is near, 0 otherwise.
inline constexpr std::string_view kRWSHIDServicesProximityChangedNotification =
    "com.orvane.rearward.proximity.changed";

// The proximity sensor. Whether an object is near changes only by simulation
// (the control channel, tests); the sensor reports it only while detection is
// on (a detection mode other than 0): switching detection on with an object
// near reports it near, switching it off reports far. Each change of the
// reported state is published system-wide (its shell observer) and delivered,
// as a proximity event, to the proximity-events client when that is an
// application ("proximityEventDelivered"). Main thread only.
class RWSProximitySensor final : public Object {
public:
    static std::shared_ptr<RWSProximitySensor> sharedInstance();
    static std::shared_ptr<RWSProximitySensor> sharedInstanceIfExists();

    int detectionMode() const { return _detectionMode; }
    // A negative mode is refused (logged).
    void requestDetectionMode(int mode);
    bool isDetectionActive() const { return _detectionMode != 0; }

    bool isObjectWithinProximity() const { return _objectWithinProximity; }
    // Simulation ("proximityObject").
    void setObjectWithinProximity(bool near);
    // What the sensor reports: an object is near and detection is on.
    bool isReportingObjectNear() const { return isDetectionActive() && _objectWithinProximity; }

    const std::optional<std::string>& proximityEventsClient() const { return _client; }
    void setProximityEventsClient(std::optional<std::string> client) { _client = std::move(client); }

    void resetCalibration() { ++_calibrationResetCount; }
    int calibrationResetCount() const { return _calibrationResetCount; }

    // {"detectionMode", "objectWithinProximity", "reportingNear", "client" (when one is named),
    //  "calibrationResets"}
    Value valueForm() const;

private:
    // Publishes the reported state when it differs from the last one published.
    void _reportStateIfChanged();

    int _detectionMode = 0;
    bool _objectWithinProximity = false;
    bool _reportedNear = false;
    std::optional<std::string> _client;
    int _calibrationResetCount = 0;
};
