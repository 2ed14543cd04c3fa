#pragma once

#include "knobworks/KWSModuleProvider.h"
#include "toolkit/TKSettingsSubclass.h"

#include <memory>

class KWSModule;

// How a layer slides as the device tilts: whether it slides, in which
// direction along each axis (1 with the tilt, -1 against it) and by how many
// points at most. The shell's parallax settings hold one for each sliding
// layer. Main thread only, as every settings object.
class KSFParallaxSettings : public TKSettingsSubclass<KSFParallaxSettings>, public KWSModuleProvider {
public:
    Setting<bool> slideEnabled{this, "slideEnabled"};
    Setting<std::int64_t> slideDirectionX{this, "slideDirectionX"};
    Setting<std::int64_t> slideDirectionY{this, "slideDirectionY"};
    Setting<double> slidePixelsX{this, "slidePixelsX"};
    Setting<double> slidePixelsY{this, "slidePixelsY"};

    void setSlideEnabled(bool enabled) { slideEnabled = enabled; }
    void setSlideDirectionX(std::int64_t direction) { slideDirectionX = direction; }
    void setSlideDirectionY(std::int64_t direction) { slideDirectionY = direction; }
    void setSlidePixelsX(double pixels) { slidePixelsX = pixels; }
    void setSlidePixelsY(double pixels) { slidePixelsY = pixels; }

    // Still, both directions with the tilt, no slide.
    void setDefaultValues() override;

    // "Parallax": the switch, the two directions and the two distances.
    static std::shared_ptr<KWSModule> settingsControllerModule();
    std::shared_ptr<KWSModule> classSettingsControllerModule() const override { return settingsControllerModule(); }
};

// The lock screen's wallpaper slides 20 points each way.
class KSFLockScreenWallpaperParallaxSettings
    : public TKSettingsSubclass<KSFLockScreenWallpaperParallaxSettings, KSFParallaxSettings> {
public:
    void setDefaultValues() override;
};

// The home screen's wallpaper slides 20 points each way.
class KSFHomeScreenWallpaperParallaxSettings
    : public TKSettingsSubclass<KSFHomeScreenWallpaperParallaxSettings, KSFParallaxSettings> {
public:
    void setDefaultValues() override;
};
