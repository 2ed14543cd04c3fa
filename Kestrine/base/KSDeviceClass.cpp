/*
 * Turns the platform's numeric device class into yes-or-no answers and a home screen rotation
 * style.
 */
#include "base/KSDeviceClass.h"

#include "base/KSMainScreenMetrics.h"

#include "sillwork/SWPlatform.h"
#include "sillwork/SWSharedDeviceClass.h"

#include <cstdint>

bool KSDeviceIsTablet() {
    return SWPlatform::sharedInstance()->deviceClass() == 2;
}

bool KSSharedDeviceClassIsPhone() {
    // Read once, so that both comparisons judge the same value.
    const std::int64_t deviceClass = SWSharedDeviceClass();
    return deviceClass == 0 || deviceClass == 1;
}

bool KSSharedDeviceClassIsTablet() { return SWSharedDeviceClass() == 2; }

int KSHomeScreenRotationStyle() {
    if (KSSharedDeviceClassIsTablet()) return 1;
    // The comparison is strict: a phone-sized device 667 high gets 0, one 668 high gets 2. A class
    // outside 0 to 2 gets 0 whatever its height.
    return KSSharedDeviceClassIsPhone() && KSMainScreenHeight() > 667 ? 2 : 0;
}
