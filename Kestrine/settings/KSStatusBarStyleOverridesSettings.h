#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of status-bar style overrides. So far it has no values of its own.
class KSStatusBarStyleOverridesSettings : public KSUISettingsSubclass<KSStatusBarStyleOverridesSettings> {
public:
    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
