#pragma once

#include "settings/KSAnimationSettings.h"
#include "settings/KSFoyerScrollModifierSettings.h"
#include "settings/KSHorizontalScrollFailureRecognizerSettings.h"
#include "settings/KSLockScreenTesselSettings.h"
#include "settings/KSUISettingsSubclass.h"

// The tunable settings of the lock screen.
class KSLockScreenSettings : public KSUISettingsSubclass<KSLockScreenSettings> {
public:
    Child<KSFoyerScrollModifierSettings> foyerScrollModifierSettings{this, "foyerScrollModifierSettings"};
    Child<KSHorizontalScrollFailureRecognizerSettings> horizontalScrollFailureRecognizerSettings{
        this, "horizontalScrollFailureRecognizerSettings"};
    Child<KSLockScreenTesselSettings> tesselSettings{this, "tesselSettings"};
    // Show the user picture on the cover even where the device does not support user pictures.
    Setting<bool> showUserPicture{this, "showUserPicture"};
    // Show the logout button on the cover even where logout is not supported.
    Setting<bool> showLogoutButton{this, "showLogoutButton"};
    // Show the cover's cards for a hot device, a blocked device and a reset
    // or restore, whatever the device's state.
    Setting<bool> showThermalTrap{this, "showThermalTrap"};
    Setting<bool> showBlockedUI{this, "showBlockedUI"};
    Setting<bool> showResetRestore{this, "showResetRestore"};
    // The home wallpaper coming in, and the lock wallpaper going out, as the lock screen goes away.
    Child<KSAnimationSettings> unlockWallpaperInSettings{this, "unlockWallpaperInSettings"};
    Child<KSAnimationSettings> unlockWallpaperOutSettings{this, "unlockWallpaperOutSettings"};

    // How far (as a fraction) a cover transition must have gone before the
    // idle timer is held off, on a phone and on a tablet.
    Setting<double> unlockSlideForIdleTimerDisabledPercentage{this, "unlockSlideForIdleTimerDisabledPercentage"};
    Setting<double> unlockSlideForIdleTimerDisabledPercentageSlabra{
        this, "unlockSlideForIdleTimerDisabledPercentageSlabra"};

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {
        unlockSlideForIdleTimerDisabledPercentage = 0.2;
        unlockSlideForIdleTimerDisabledPercentageSlabra = 0.2;
    }
};
