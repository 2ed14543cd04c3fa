#pragma once

#include "knobworks/KWSModuleProvider.h"
#include "toolkit/TKSettingsSubclass.h"

#include <memory>

// The tunable settings of the wallpaper views of the shell's foundation library: a settings object of
// the toolkit's kind, not one of the shell's own (KSUISettings). It lives with
// the shell's settings until that library has a place in the platform. It
// holds the backdrop of the medium tinted blur.
class KSFWallpaperSettings final : public TKSettingsSubclass<KSFWallpaperSettings>, public KWSModuleProvider {
public:
    Setting<double> mediumBlurRadius{this, "mediumBlurRadius"};
    Setting<double> mediumGrayscaleTintLevel{this, "mediumGrayscaleTintLevel"};
    Setting<double> mediumGrayscaleTintAlpha{this, "mediumGrayscaleTintAlpha"};
    Setting<double> mediumSaturationDeltaFactor{this, "mediumSaturationDeltaFactor"};

    void setDefaultValues() override {
        mediumBlurRadius = 20;
        mediumGrayscaleTintLevel = 0.11;
        mediumGrayscaleTintAlpha = 0.73;
        mediumSaturationDeltaFactor = 1.6;
    }

    // "Wallpaper", with "Restore Defaults".
    std::shared_ptr<KWSModule> classSettingsControllerModule() const override;
};
