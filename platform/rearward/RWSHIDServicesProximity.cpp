/*
 * Forwards proximity requests to the shared sensor on the main thread, recording the changing ones
 * first; the query is not recorded.
 */
#include "rearward/RWSHIDServicesProximity.h"

#include "rearward/RWSProximitySensor.h"
#include "rearward/RWSRecordRequest.h"

#include "dispatch/DispatchQueue.h"

void RWSHIDServicesRequestProximityDetectionMode(int mode) {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("proximityDetectionMode", Value{{"mode", mode}});
    RWSProximitySensor::sharedInstance()->requestDetectionMode(mode);
}

bool RWSHIDServicesProximityDetectionActive() {
    KS_ASSERT_MAIN_THREAD();
    return RWSProximitySensor::sharedInstance()->isDetectionActive();
}

void RWSHIDServicesResetProximityCalibration() {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("proximityCalibrationReset");
    RWSProximitySensor::sharedInstance()->resetCalibration();
}

void RWSHIDServicesSetProximityEventsClient(const std::optional<std::string>& client) {
    KS_ASSERT_MAIN_THREAD();
    // Starts as an empty dictionary, so clearing the client still records a dictionary, just
    // without the \"client\" key.
    Value arguments = Value::Dictionary();
    if (client) {
        arguments.set("client", *client);
    }
    RWSRecordRequest("proximityEventsClient", std::move(arguments));
    // An empty optional is passed on as it is, meaning no client receives the events.
    RWSProximitySensor::sharedInstance()->setProximityEventsClient(client);
}
