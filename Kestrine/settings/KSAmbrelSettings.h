#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of the display's white point. So far it has no values of its own.
class KSAmbrelSettings : public KSUISettingsSubclass<KSAmbrelSettings> {
public:
    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
