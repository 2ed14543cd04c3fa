#include "settings/KSIconAnimationSettings.h"

void KSIconAnimationSettings::setDefaultValues() {
    KSUISettings::setDefaultValues();
    auto& central = *centralAnimationSettings();
    central.animationType = KSAnimationSettings::kAnimationTypeSpring;
    central.mass = 2.0;
    central.stiffness = 700.0;
    central.damping = 600.0;
    central.curve = KSAnimationCurveSettings::kCurveCustom;
    central.controlPoint1 = Point{0.3825, 0.091};
    central.controlPoint2 = Point{0.98, 0.785};
}

std::shared_ptr<KSAnimationSettings> KSIconAnimationSettings::centralAnimationSettingsWithAdditionalDelays() const {
    return centralAnimationSettings()->copy();
}
