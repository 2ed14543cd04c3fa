#pragma once

#include "settings/KSAnimationSettings.h"
#include "settings/KSUISettingsSubclass.h"

#include "graphics/Geometry.h"

// The tunable settings of the screen fade animation: how long the backlight
// takes to fade, how much faster fading in and lifting to wake run, one
// spring per faded layer and direction, and the wallpaper's contents
// rectangle at the start of a fade-in and at the end of a fade-out.
class KSFadeAnimationSettings : public KSUISettingsSubclass<KSFadeAnimationSettings> {
public:
    // Seconds.
    Setting<double> backlightFadeDuration{this, "backlightFadeDuration"};
    Setting<double> speedMultiplierForFadeIn{this, "speedMultiplierForFadeIn"};
    Setting<double> speedMultiplierForLiftToWake{this, "speedMultiplierForLiftToWake"};
    Child<KSAnimationSettings> dateInSettings{this, "dateInSettings"};
    Child<KSAnimationSettings> overlayInSettings{this, "overlayInSettings"};
    Child<KSAnimationSettings> contentInSettings{this, "contentInSettings"};
    Child<KSAnimationSettings> wallpaperInSettings{this, "wallpaperInSettings"};
    // In unit coordinates of the wallpaper image.
    Setting<Rect> wallpaperInContentsRect{this, "wallpaperInContentsRect"};
    Child<KSAnimationSettings> dateOutSettings{this, "dateOutSettings"};
    Child<KSAnimationSettings> overlayOutSettings{this, "overlayOutSettings"};
    Child<KSAnimationSettings> wallpaperOutSettings{this, "wallpaperOutSettings"};
    Setting<Rect> wallpaperOutContentsRect{this, "wallpaperOutContentsRect"};

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override;

    // "Screen Dim/Undim Animation": the backlight fades' three sliders, then
    // the fade-in springs and the wallpaper's rectangle at its start, then the
    // fade-out springs and the rectangle at its end (rectangles in the
    // toolkit's string form). No "Restore Defaults" row.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
