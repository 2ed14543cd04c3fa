#include "rearward/RWSDisplayState.h"

#include "rearward/RWLogCategories.h"
#include "rearward/RWSRecordRequest.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"

std::shared_ptr<RWSDisplayState> RWSDisplayState::sharedInstance() {
    return SharedInstance<RWSDisplayState>::get([] { return std::make_shared<RWSDisplayState>(); });
}

std::shared_ptr<RWSDisplayState> RWSDisplayState::sharedInstanceIfExists() {
    return SharedInstance<RWSDisplayState>::ifExists();
}

void RWSDisplayState::setScreenBlanked(bool blanked) {
    KS_ASSERT_MAIN_THREAD();
    _unblankPending = false;
    if (_screenBlanked.exchange(blanked) == blanked) {
        return;
    }
    RWLogDisplay().info("Screen %s", blanked ? "blanked" : "unblanked");
    NotificationCenter::defaultCenter()->post(std::string(kRWSScreenBlankedDidChangeNotification),
                                              sharedFromThis<RWSDisplayState>());
}

void RWSDisplayState::willUnblank() {
    KS_ASSERT_MAIN_THREAD();
    _unblankPending = true;
}

void RWSDisplayState::setDisplayTethered(bool tethered) {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("displayTethered", Value{{"tethered", tethered}});
    if (_displayTethered == tethered) {
        return;
    }
    _displayTethered = tethered;
    RWLogDisplay().info("Display %s", tethered ? "tethered" : "no longer tethered");
    const std::shared_ptr<SystemNotificationCenter> center = SystemNotificationCenter::sharedInstance();
    center->post(kRWSDisplayServicesTetherStateChangedNotification);
    if (tethered) {
        center->post(kRWSDisplayServicesTetherPrefsNeedUpdateNotification);
    }
}

Value RWSDisplayState::valueForm() const {
    KS_ASSERT_MAIN_THREAD();
    return Value{{"screenBlanked", isScreenBlanked()},
                 {"unblankPending", _unblankPending},
                 {"tethered", _displayTethered},
                 {"tetheredOrientationNotificationsDisabled", _tetheredOrientationNotificationsDisabled},
                 {"tetheredDisplayOrientation", static_cast<int>(_tetheredDisplayOrientation)},
                 {"mirroredDisplayOrientation", static_cast<int>(_mirroredDisplayOrientation)}};
}
