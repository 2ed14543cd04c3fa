#include "settings/KSIconAnimationSettings.h"

void KSIconAnimationSettings::setDefaultValues() {
    auto& central = *centralAnimationSettings();
    setSpring(central, 2.0, 700.0, 600.0);
    setIconCurve(central);
}

std::shared_ptr<KSAnimationSettings> KSIconAnimationSettings::centralAnimationSettingsWithAdditionalDelays() const {
    return centralAnimationSettings()->copy();
}

void KSIconAnimationSettings::setSpring(KSAnimationSettings& animation, double mass, double stiffness,
                                        double damping) {
    animation.animationType = KSAnimationSettings::kAnimationTypeSpring;
    animation.mass = mass;
    animation.stiffness = stiffness;
    animation.damping = damping;
}

void KSIconAnimationSettings::setBasic(KSAnimationSettings& animation, double duration) {
    animation.animationType = KSAnimationSettings::kAnimationTypeBasic;
    animation.duration = duration;
}

void KSIconAnimationSettings::setIconCurve(KSAnimationSettings& animation) {
    setCustomCurve(animation, Point{0.3825, 0.091}, Point{0.98, 0.785});
}

void KSIconAnimationSettings::setCustomCurve(KSAnimationSettings& animation, Point controlPoint1,
                                             Point controlPoint2) {
    animation.curve = KSAnimationCurveSettings::kCurveCustom;
    animation.controlPoint1 = controlPoint1;
    animation.controlPoint2 = controlPoint2;
}
