#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of firm presses on application icons. So far it has no values of its own.
class KSAppIconFirmpressSettings : public KSUISettingsSubclass<KSAppIconFirmpressSettings> {
public:
    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
