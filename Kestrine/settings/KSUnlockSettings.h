#pragma once

#include "settings/KSCenterZoomSettings.h"

// The icons' zoom up into the home screen on unlock: the centre suspend zoom's values.
class KSUnlockSettings : public KSUISettingsSubclass<KSUnlockSettings, KSCenterZoomSettings> {
public:
    void setDefaultValues() override;

    // Its module in the settings window.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
