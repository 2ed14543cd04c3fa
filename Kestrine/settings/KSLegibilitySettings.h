#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of legibility over wallpapers. So far it has no values of its own.
class KSLegibilitySettings : public KSUISettingsSubclass<KSLegibilitySettings> {
public:
    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
