#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of sliding up to applications from the lock screen. So far it has no values of its
// own.
class KSLockScreenSlideUpAppSettings : public KSUISettingsSubclass<KSLockScreenSlideUpAppSettings> {
public:
    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
