#pragma once

#include "settings/KSUISettingsSubclass.h"
#include "toolkit/TKMediaTimingFunction.h"

#include <string>

// The tunable settings of the display's white point: how a change of the
// adaptation that suits what is on screen is animated.
class KSAmbrelSettings : public KSUISettingsSubclass<KSAmbrelSettings> {
public:
    // Seconds over which the screen's adaptation changes when nobody gives an animation.
    Setting<float> whitePointAdaptationUpdateDefaultDuration{this,
                                                             "whitePointAdaptationUpdateDefaultDuration"};
    // When off, changes asked for while an interactive transition runs are skipped.
    Setting<bool> whitePointAdaptationInteractiveUpdateEnabled{
        this, "whitePointAdaptationInteractiveUpdateEnabled"};
    // The curve that paces the adaptation along an interactive transition.
    Setting<std::string> whitePointAdaptationInteractiveUpdateTimingFunctionName{
        this, "whitePointAdaptationInteractiveUpdateTimingFunctionName"};

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {
        whitePointAdaptationUpdateDefaultDuration = 2.0F;
        whitePointAdaptationInteractiveUpdateEnabled = true;
        whitePointAdaptationInteractiveUpdateTimingFunctionName = TKMediaTimingFunctionNameEaseInEaseOut;
    }
};
