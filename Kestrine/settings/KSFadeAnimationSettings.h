#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of the screen fade animation: how long the backlight
// takes to fade, and how much faster fading in and lifting to wake run.
class KSFadeAnimationSettings : public KSUISettingsSubclass<KSFadeAnimationSettings> {
public:
    // Seconds.
    Setting<double> backlightFadeDuration{this, "backlightFadeDuration"};
    Setting<double> speedMultiplierForFadeIn{this, "speedMultiplierForFadeIn"};
    Setting<double> speedMultiplierForLiftToWake{this, "speedMultiplierForLiftToWake"};

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {
        backlightFadeDuration = 0.5;
        speedMultiplierForFadeIn = 2;
        speedMultiplierForLiftToWake = 1;
    }
};
