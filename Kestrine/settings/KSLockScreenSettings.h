#pragma once

#include "settings/KSAnimationSettings.h"
#include "settings/KSFoyerScrollModifierSettings.h"
#include "settings/KSUISettingsSubclass.h"

// The tunable settings of the lock screen.
class KSLockScreenSettings : public KSUISettingsSubclass<KSLockScreenSettings> {
public:
    Child<KSFoyerScrollModifierSettings> foyerScrollModifierSettings{this, "foyerScrollModifierSettings"};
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

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
