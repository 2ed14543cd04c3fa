#include "settings/KSCenterAppLaunchSettings.h"

void KSCenterAppLaunchSettings::setDefaultValues() {
    KSCenterAppZoomSettings::setDefaultValues();
    auto& central = *centralAnimationSettings();
    central.mass = 2.1;
    central.stiffness = 1100.0;
    central.damping = 500.0;
    setIconCurve(central);
    dockMass = 1.0;
    auto& appZoom = *appZoomSettings();
    setSpring(appZoom, 2.5, 1100.0, 500.0);
    setIconCurve(appZoom);
    appHeadStart = -0.1;
    auto& appFade = *appFadeSettings();
    appFade.duration = 0.3;
    appFade.curve = KSAnimationCurveSettings::kCurveEaseIn;
}
