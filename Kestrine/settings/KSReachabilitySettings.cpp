#include "settings/KSReachabilitySettings.h"

#include "sillwork/SWPlatform.h"
#include "sillwork/SWSpringAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKScreen.h"

namespace {

// Taller phones move their content further.
double defaultYOffsetFactor() {
    const std::int64_t deviceClass = SWPlatform::sharedInstance()->deviceClass();
    const auto screen = TKScreen::mainScreen();
    const double height = screen ? screen->bounds().height() : 0;
    const bool phone = deviceClass == 0 || deviceClass == 1;
    if (phone && height > 667) {
        return 0.4864130435;
    }
    if (phone && height > 568) {
        return 0.3575712144;
    }
    return 0.3;
}

} // namespace

void KSReachabilitySettings::setDefaultValues() {
    allowOnAllDevices = false;
    reachabilityDefaultKeepAlive = 8.0;
    reachabilityInteractiveKeepAlive = 1.5;
    mass = 5.0;
    stiffness = 1000.0;
    damping = 500.0;
    epsilon = 0.0045;
    yOffsetFactor = defaultYOffsetFactor();
    reducedMotionSlideDuration = 0.3;
}

std::shared_ptr<SWUIAnimationFactory> KSReachabilitySettings::animationFactory() const {
    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    if (accessibility && accessibility->isReduceMotionEnabled()) {
        return SWUIAnimationFactory::factoryWithDuration(reducedMotionSlideDuration());
    }
    return SWUIAnimationFactory::factoryWithSettings(
        std::make_shared<SWSpringAnimationSettings>(mass(), stiffness(), damping(), epsilon()));
}
