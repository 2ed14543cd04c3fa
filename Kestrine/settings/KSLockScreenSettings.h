#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of the lock screen. So far it has no values of its own.
class KSLockScreenSettings : public KSUISettingsSubclass<KSLockScreenSettings> {
public:
    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
