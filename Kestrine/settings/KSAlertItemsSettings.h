#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of alert items.
class KSAlertItemsSettings : public KSUISettingsSubclass<KSAlertItemsSettings> {
public:
    // Switches the per-section bulletin alert handlers off.
    Setting<bool> disableTDHandlers{this, "disableTDHandlers"};

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override { disableTDHandlers = false; }
};
