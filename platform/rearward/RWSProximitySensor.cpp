/*
 * Combines the detection mode and the simulated object into one reported state and publishes it
 * when it changes. Both setters store their input and then call _reportStateIfChanged, which
 * compares the result with the last state published.
 */
#include "rearward/RWSProximitySensor.h"

#include "rearward/RWLogCategories.h"
#include "rearward/RWSRecordRequest.h"

#include "welkin/WKSystemApp.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"

std::shared_ptr<RWSProximitySensor> RWSProximitySensor::sharedInstance() {
    return SharedInstance<RWSProximitySensor>::get([] { return std::make_shared<RWSProximitySensor>(); });
}

std::shared_ptr<RWSProximitySensor> RWSProximitySensor::sharedInstanceIfExists() {
    return SharedInstance<RWSProximitySensor>::ifExists();
}

void RWSProximitySensor::requestDetectionMode(int mode) {
    KS_ASSERT_MAIN_THREAD();
    if (mode < 0) {
        RWLogProximity().error("Refusing proximity detection mode %d", mode);
        return;
    }
    if (mode != _detectionMode) {
        RWLogProximity().info("Proximity detection mode %d (was %d)", mode, _detectionMode);
        _detectionMode = mode;
    }
    // Going from mode 1 to 2 publishes nothing, as both count as on.
    _reportStateIfChanged();
}

void RWSProximitySensor::setObjectWithinProximity(bool near) {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("proximityObject", Value{{"near", near}});
    _objectWithinProximity = near;
    _reportStateIfChanged();
}

void RWSProximitySensor::_reportStateIfChanged() {
    const bool near = isReportingObjectNear();
    // An object brought near in mode 0 stops here. Switching to mode 1 then publishes 1, and going
    // back to 0 publishes 0.
    if (near == _reportedNear) {
        return;
    }
    _reportedNear = near;
    RWLogProximity().info("Proximity state: %@", near ? "near" : "far");
    const std::shared_ptr<SystemNotificationCenter> center = SystemNotificationCenter::sharedInstance();
    // The state is set before the post, so an observer woken by it reads the new value.
    center->setState(kRWSHIDServicesProximityChangedNotification, near ? 1 : 0);
    center->post(kRWSHIDServicesProximityChangedNotification);
    // The shell gets no delivery record as client; the system-wide notification above covers it.
    if (_client && *_client != WKSystemAppBundleID()) {
        RWSRecordRequest("proximityEventDelivered", Value{{"client", *_client}, {"near", near}});
    }
}

Value RWSProximitySensor::valueForm() const {
    KS_ASSERT_MAIN_THREAD();
    Value form{{"detectionMode", _detectionMode},
               {"objectWithinProximity", _objectWithinProximity},
               {"reportingNear", _reportedNear},
               {"calibrationResets", _calibrationResetCount}};
    if (_client) {
        form.set("client", *_client);
    }
    return form;
}
