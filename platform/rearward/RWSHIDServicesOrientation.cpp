/*
 * Forwards orientation queries and requests to the shared orientation service, on the main thread.
 * Requests that change something are recorded before they are applied; the queries leave no trace
 * in the history. Orientations are recorded as plain integers.
 */
#include "rearward/RWSHIDServicesOrientation.h"

#include "rearward/RWSOrientationService.h"
#include "rearward/RWSRecordRequest.h"

#include "dispatch/DispatchQueue.h"

RWSDeviceOrientation RWHIDServicesGetCurrentDeviceOrientation() {
    KS_ASSERT_MAIN_THREAD();
    return RWSOrientationService::sharedInstance()->currentDeviceOrientation();
}

RWSDeviceOrientation RWHIDServicesGetNonFlatDeviceOrientation() {
    KS_ASSERT_MAIN_THREAD();
    return RWSOrientationService::sharedInstance()->nonFlatDeviceOrientation();
}

void RWSHIDServicesLockOrientation(TKInterfaceOrientation orientation, bool userLocked) {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("orientationLock",
                     Value{{"orientation", static_cast<int>(orientation)}, {"userLocked", userLocked}});
    RWSOrientationService::sharedInstance()->lockOrientation(orientation, userLocked);
}

void RWSHIDServicesUnlockOrientation() {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("orientationUnlock");
    RWSOrientationService::sharedInstance()->unlockOrientation();
}

bool RWSHIDServicesIsOrientationLockedWithOrientation(TKInterfaceOrientation* outOrientation) {
    KS_ASSERT_MAIN_THREAD();
    // One reference serves both reads, so the orientation and the locked flag come from the same
    // service.
    const std::shared_ptr<RWSOrientationService> service = RWSOrientationService::sharedInstance();
    // A null pointer is allowed for callers that need just the flag. When given, it is written
    // whether or not the orientation is locked, so check the return value before relying on it.
    if (outOrientation) {
        *outOrientation = service->lockedOrientation();
    }
    return service->isOrientationLocked();
}

void RWSHIDServicesSetOrientationEventsClient(const std::optional<std::string>& client, bool enabled) {
    KS_ASSERT_MAIN_THREAD();
    Value arguments{{"enabled", enabled}};
    // Without a client the key is left out of the record, which keeps that case distinct from an
    // empty name.
    if (client) {
        arguments.set("client", *client);
    }
    RWSRecordRequest("orientationEventsClient", std::move(arguments));
    RWSOrientationService::sharedInstance()->setOrientationEventsClient(client, enabled);
}

void RWSHIDServicesSetDeviceInterfaceOrientation(TKInterfaceOrientation orientation) {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("deviceInterfaceOrientation", Value{{"orientation", static_cast<int>(orientation)}});
    RWSOrientationService::sharedInstance()->setDeviceInterfaceOrientation(orientation);
}
