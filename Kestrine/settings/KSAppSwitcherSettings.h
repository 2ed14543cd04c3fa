#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of the app switcher. So far it has no values of its own.
class KSAppSwitcherSettings : public KSUISettingsSubclass<KSAppSwitcherSettings> {
public:
    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
