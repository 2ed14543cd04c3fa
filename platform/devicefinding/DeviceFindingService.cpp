/*
 * Keeps the lost flag and the footnote in one shared object; a change of the flag is announced
 * system-wide, one of the footnote is not.
 */
#include "devicefinding/DeviceFindingService.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"

std::shared_ptr<DeviceFindingService> DeviceFindingService::sharedInstance() {
    return SharedInstance<DeviceFindingService>::get([] { return std::make_shared<DeviceFindingService>(); });
}

void DeviceFindingService::setLostModeActive(bool active) {
    KS_ASSERT_MAIN_THREAD();
    if (_lostModeActive == active) {
        return;
    }
    // Stored before posting, so a listener reading the flag sees the new value.
    _lostModeActive = active;
    SystemNotificationCenter::sharedInstance()->post(kDeviceFindingLostModeChangedNotification);
}
