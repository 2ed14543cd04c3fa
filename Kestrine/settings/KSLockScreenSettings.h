#pragma once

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

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
