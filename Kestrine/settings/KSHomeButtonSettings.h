#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of the home button. So far it has no values of its own.
class KSHomeButtonSettings : public KSUISettingsSubclass<KSHomeButtonSettings> {
public:
    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
