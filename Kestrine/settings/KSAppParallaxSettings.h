#pragma once

#include "settings/KSUISettingsSubclass.h"

#include "kestrinefoundation/KSFParallaxSettings.h"

#include <memory>

class KWSModule;

// The tunable parallax of the lock and home wallpapers, the icon lists and
// the icon badges: one sliding layer's settings each. The icon lists slide
// by the toolkit's altitude of a floating view, the badges 8 points, both
// ways. Its defaults reach KSUISettings's, so it follows prototyping changes.
class KSAppParallaxSettings : public KSUISettingsSubclass<KSAppParallaxSettings> {
public:
    Child<KSFLockScreenWallpaperParallaxSettings> lockscreenWallpaperSettings{this, "lockscreenWallpaperSettings"};
    Child<KSFHomeScreenWallpaperParallaxSettings> homescreenWallpaperSettings{this, "homescreenWallpaperSettings"};
    Child<KSFParallaxSettings> iconSettings{this, "iconSettings"};
    Child<KSFParallaxSettings> iconBadgeSettings{this, "iconBadgeSettings"};

    void setDefaultValues() override;

    // "Parallax": a drill-down to each layer, then a restore of the defaults.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
