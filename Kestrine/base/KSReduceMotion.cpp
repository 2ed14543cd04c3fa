#include "base/KSReduceMotion.h"

#include "toolkit/TKAccessibilitySettings.h"

bool KSReduceMotionEnabled() {
    return TKAccessibilitySettings::sharedInstance()->isReduceMotionEnabled();
}
