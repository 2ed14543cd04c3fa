#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <memory>

// How the moving wallpaper of the older lock screen and the lock screen's
// scrolling and UI get along. Its defaults do not reach KSUISettings's, so it
// does not follow prototyping changes.
class KSShimraWallpaperSettings : public KSUISettingsSubclass<KSShimraWallpaperSettings> {
public:
    // While the wallpaper plays, the lock screen does not scroll.
    Setting<bool> sphelCancelsScroll{this, "sphelCancelsScroll"};
    // A scroll that begins cancels a press on the wallpaper.
    Setting<bool> scrollCancelsSphel{this, "scrollCancelsSphel"};
    // While the wallpaper plays, the lock screen's UI fades out and back.
    Setting<bool> shimraLoopFadesOutUI{this, "shimraLoopFadesOutUI"};

    void setDefaultValues() override {
        sphelCancelsScroll = true;
        scrollCancelsSphel = true;
        shimraLoopFadesOutUI = true;
    }

    // "Shimra Wallpaper": one section, "Shimra Settings", with the three switches.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
