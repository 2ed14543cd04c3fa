#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of the screen fade animation. So far it has no values of its own.
class KSFadeAnimationSettings : public KSUISettingsSubclass<KSFadeAnimationSettings> {
public:
    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
