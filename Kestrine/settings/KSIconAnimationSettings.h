#pragma once

#include "settings/KSAnimationSettings.h"
#include "settings/KSUISettingsSubclass.h"

#include <memory>

// The tunable settings of one icon animation (a zoom, crossfade or fade of the
// home screen's icons): the curve that times it.
class KSIconAnimationSettings : public KSUISettingsSubclass<KSIconAnimationSettings> {
public:
    Child<KSAnimationSettings> centralAnimationSettings{this, "centralAnimationSettings"};

    // A spring of mass 2, stiffness 700 and damping 600 on the icon curve.
    // Does not call KSUISettings's, so no icon animation follows prototyping changes.
    void setDefaultValues() override;

    // A copy of the central settings; settings with extra delays add them to the copy.
    virtual std::shared_ptr<KSAnimationSettings> centralAnimationSettingsWithAdditionalDelays() const;

    // The building blocks of the icon animations' defaults.
    static void setSpring(KSAnimationSettings& animation, double mass, double stiffness, double damping);
    static void setBasic(KSAnimationSettings& animation, double duration);
    // The custom curve (0.3825, 0.091)-(0.98, 0.785) that most zooms run on.
    static void setIconCurve(KSAnimationSettings& animation);
    static void setCustomCurve(KSAnimationSettings& animation, Point controlPoint1, Point controlPoint2);

    // Its module in the settings window.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
