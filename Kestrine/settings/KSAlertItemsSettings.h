#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of alert items. So far it has no values of its own.
class KSAlertItemsSettings : public KSUISettingsSubclass<KSAlertItemsSettings> {
public:
    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
