#pragma once

#include "settings/KSIconAnimationSettings.h"

// The fade that stands in for every icon zoom while motion is reduced.
class KSReducedMotionFadeSettings
    : public KSUISettingsSubclass<KSReducedMotionFadeSettings, KSIconAnimationSettings> {
public:
    // A spring of mass 8, stiffness 1560 and damping 600, easing in.
    void setDefaultValues() override {
        KSIconAnimationSettings::setDefaultValues();
        auto& central = *centralAnimationSettings();
        setSpring(central, 8.0, 1560.0, 600.0);
        central.curve = KSAnimationCurveSettings::kCurveEaseIn;
    }

    // Its module in the settings window.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
