#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <cstdint>

// The tunable settings of legibility over wallpapers: how strong the shadow
// under icon labels is on dark (style 1) and light (style 2) wallpapers.
class KSLegibilitySettings : public KSUISettingsSubclass<KSLegibilitySettings> {
public:
    Setting<double> iconLabelDarkShadowStrength{this, "iconLabelDarkShadowStrength"};
    Setting<double> iconLabelLightShadowStrength{this, "iconLabelLightShadowStrength"};

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {
        iconLabelDarkShadowStrength = 0.3;
        iconLabelLightShadowStrength = 0;
    }

    // The dark-shadow strength for style 1, the light one for style 2, 0 for any other style.
    double iconLabelStrengthForStyle(std::int64_t style) const {
        if (style == 1) return iconLabelDarkShadowStrength();
        if (style == 2) return iconLabelLightShadowStrength();
        return 0;
    }
};
