#include "base/KSDeviceClass.h"

#include "sillwork/SWPlatform.h"

bool KSDeviceIsTablet() {
    return SWPlatform::sharedInstance()->deviceClass() == 2;
}
