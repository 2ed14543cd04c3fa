#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <cstdint>
#include <memory>

class KWSModule;

// The tunable settings of the car display, shown in the settings window under
// "Roadlink": an internal build can pin the car screen to a lock-out mode.
class KSCarDisplaySettings final : public KSUISettingsSubclass<KSCarDisplaySettings> {
public:
    // The lock-out screen animates a change of mode.
    Setting<bool> animateLockOutModeChanges{this, "animateLockOutModeChanges"};
    // 0 follows the device's state; 1 to 6 force that lock-out mode.
    Setting<std::int64_t> lockOutMode{this, "lockOutMode"};

    // Animated changes, the computed mode.
    void setDefaultValues() override;

    // "Roadlink": the section "Lock Out" with the switch "Animate lockout
    // changes?" and the choice "Modes", then "Restore Defaults".
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
