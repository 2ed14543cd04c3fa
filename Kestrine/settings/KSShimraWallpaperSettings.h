#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of the moving wallpaper. So far it has no values of its own.
class KSShimraWallpaperSettings : public KSUISettingsSubclass<KSShimraWallpaperSettings> {
public:
    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
