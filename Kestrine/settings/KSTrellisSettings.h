#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of side-by-side multitasking. So far it has no values of its own.
class KSTrellisSettings : public KSUISettingsSubclass<KSTrellisSettings> {
public:
    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
