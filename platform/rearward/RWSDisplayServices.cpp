#include "rearward/RWSDisplayServices.h"

#include "rearward/RWSDisplayState.h"
#include "rearward/RWSRecordRequest.h"

#include "dispatch/DispatchQueue.h"

void RWSDisplayServicesSetScreenBlanked(bool blanked) {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("screenBlanked", Value{{"blanked", blanked}});
    RWSDisplayState::sharedInstance()->setScreenBlanked(blanked);
}

void RWSDisplayServicesWillUnblank() {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("screenWillUnblank");
    RWSDisplayState::sharedInstance()->willUnblank();
}

bool RWSDisplayServicesDisplayIsTethered() {
    KS_ASSERT_MAIN_THREAD();
    return RWSDisplayState::sharedInstance()->isDisplayTethered();
}

bool RWSDisplayServicesTetherPrefsNeedImmediateUpdate() {
    return RWSDisplayServicesDisplayIsTethered();
}

void RWSDisplayServicesSetTetheredOrientationNotificationsDisabled(bool disabled) {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("displayTetheredOrientationNotificationsDisabled", Value{{"disabled", disabled}});
    RWSDisplayState::sharedInstance()->setTetheredOrientationNotificationsDisabled(disabled);
}

void RWSDisplayServicesUpdateTetheredDisplayOrientationIfNecessary(TKInterfaceOrientation orientation) {
    KS_ASSERT_MAIN_THREAD();
    const std::shared_ptr<RWSDisplayState> state = RWSDisplayState::sharedInstance();
    if (state->tetheredDisplayOrientation() == orientation) {
        return;
    }
    RWSRecordRequest("displayTetheredOrientation", Value{{"orientation", static_cast<int>(orientation)}});
    state->setTetheredDisplayOrientation(orientation);
}

void RWSDisplayServicesSetMirroredDisplayOrientation(TKInterfaceOrientation orientation) {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("displayMirroredOrientation", Value{{"orientation", static_cast<int>(orientation)}});
    RWSDisplayState::sharedInstance()->setMirroredDisplayOrientation(orientation);
}
