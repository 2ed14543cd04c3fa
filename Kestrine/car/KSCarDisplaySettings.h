#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <memory>

class KWSModule;

// The tunable settings of the car display, shown in the settings window under
// "Roadlink". So far it has no values of its own.
class KSCarDisplaySettings final : public KSUISettingsSubclass<KSCarDisplaySettings> {
public:
    // "Roadlink": the "Restore Defaults" row alone.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
