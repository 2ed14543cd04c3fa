#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of the icons' adaptive colours. So far it has no values of its own.
class KSIconColorSettings : public KSUISettingsSubclass<KSIconColorSettings> {
public:
    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
