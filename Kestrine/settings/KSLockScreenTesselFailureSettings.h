#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <memory>

// What one failed fingerprint match does: shake the lock, vibrate, show the
// passcode, and whether that waits until the home button is up.
class KSLockScreenTesselFailureSettings : public KSUISettingsSubclass<KSLockScreenTesselFailureSettings> {
public:
    Setting<bool> jiggleLock{this, "jiggleLock"};
    Setting<bool> vibrate{this, "vibrate"};
    Setting<bool> showPasscode{this, "showPasscode"};
    Setting<bool> waitUntilButtonUp{this, "waitUntilButtonUp"};

    // Everything on.
    void setDefaultValues() override;

    // "Failure Settings": the four switches.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
