#include "kestrinefoundation/KSFLockScreenMetrics.h"

#include "sillwork/SWPlatform.h"

namespace {

bool isTablet() { return SWPlatform::sharedInstance()->deviceClass() == 2; }

} // namespace

double KSFLockScreenMetrics::slideToUnlockFontSize() { return isTablet() ? 28 : 25; }

EdgeInsets KSFLockScreenMetrics::slideToUnlockInsets() {
    return isTablet() ? EdgeInsets{0, 40, 66, 40} : EdgeInsets{0, 20, 44, 20};
}

double KSFLockScreenMetrics::slideToUnlockOverlayMargin() { return 10; }

double KSFLockScreenMetrics::dateViewBaselineY() { return isTablet() ? 160 : 116; }

EdgeInsets KSFLockScreenMetrics::logoutInsets() { return EdgeInsets{0, 16, 16, 16}; }

EdgeInsets KSFLockScreenMetrics::deviceInformationInsets() { return EdgeInsets{8, 8, 8, 8}; }

EdgeInsets KSFLockScreenMetrics::notificationListInsets() {
    return isTablet() ? EdgeInsets{0, 20, 0, 20} : EdgeInsets{};
}

double KSFLockScreenMetrics::slideUpGrabberInset() { return isTablet() ? 12 : 8; }
