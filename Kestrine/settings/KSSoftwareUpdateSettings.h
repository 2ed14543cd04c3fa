#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of software update. So far it has no values of its own.
class KSSoftwareUpdateSettings : public KSUISettingsSubclass<KSSoftwareUpdateSettings> {
public:
    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
