#pragma once

#include "settings/KSFoyerScrollModifierSettings.h"
#include "settings/KSUISettingsSubclass.h"

// The tunable settings of the lock screen.
class KSLockScreenSettings : public KSUISettingsSubclass<KSLockScreenSettings> {
public:
    Child<KSFoyerScrollModifierSettings> foyerScrollModifierSettings{this, "foyerScrollModifierSettings"};

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
