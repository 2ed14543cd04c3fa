#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <cstdint>
#include <memory>

// The tunable settings of alert items.
class KSAlertItemsSettings : public KSUISettingsSubclass<KSAlertItemsSettings> {
public:
    // Switches the per-section bulletin alert handlers off.
    Setting<bool> disableTDHandlers{this, "disableTDHandlers"};
    // The test alert item chosen in the settings window: 0 none, n the case
    // n - 1 of the alert-item test recipe. Nothing reads it.
    Setting<std::int64_t> testItemToken{this, "testItemToken"};

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {
        disableTDHandlers = false;
        testItemToken = 0;
    }

    // "Alert Items": the handlers' switch, then the test item's choice: the
    // recipe's case numbers, 0 shown as "None" and n as the name of the case
    // n - 1. No "Restore Defaults" row.
    static std::shared_ptr<KWSModule> settingsControllerModule();
    // A new alert item of the case `token` - 1; nullptr for a negative token
    // (the recipe is not asked), for 0 and without a host.
    static std::shared_ptr<Object> newTestItemForToken(std::int64_t token);
};
