#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <memory>

class KWSModule;

// The tunable settings of the icons' adaptive colours: whether close boxes and
// folder icons sit on blurred wallpaper, and how the flat colour that stands in
// for the blur is tinted after the wallpaper.
class KSIconColorSettings : public KSUISettingsSubclass<KSIconColorSettings> {
public:
    Setting<bool> blurryCloseBoxes{this, "blurryCloseBoxes"};
    Setting<bool> blurryFolderIcons{this, "blurryFolderIcons"};
    Setting<double> maxSaturationBoost{this, "maxSaturationBoost"};
    Setting<double> maxSaturation{this, "maxSaturation"};
    Setting<double> maxBrightnessBoost{this, "maxBrightnessBoost"};
    Setting<double> maxBrightness{this, "maxBrightness"};
    Setting<double> colorAlpha{this, "colorAlpha"};
    Setting<double> whiteAlpha{this, "whiteAlpha"};
    // Editing icons take no jitter animations.
    Setting<bool> suppressJitter{this, "suppressJitter"};
    Setting<bool> closeBoxesEverywhere{this, "closeBoxesEverywhere"};

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {
        blurryCloseBoxes = true;
        blurryFolderIcons = true;
        maxSaturationBoost = 0.15;
        maxSaturation = 0.75;
        maxBrightnessBoost = 0.75;
        maxBrightness = 1.0;
        colorAlpha = 0.5;
        whiteAlpha = 0.6;
        suppressJitter = false;
        closeBoxesEverywhere = false;
    }

    // "Icon Colors": the blurs, the adaptive tint, the close-box debugging
    // switches and a restore of the defaults.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
