#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class KWSModule;

// Which application the older lock screen offers in its bottom-left corner,
// for the settings window and tools: 0 none, 1 the clock, 2 the calculator,
// 3 the camera.
class KSLockScreenSlideUpAppSettings : public KSUISettingsSubclass<KSLockScreenSlideUpAppSettings> {
public:
    Setting<std::int64_t> slideUpAppSelection{this, "slideUpAppSelection"};

    // The chosen application's bundle identifier and corner image; nothing
    // for no choice or an unknown one.
    std::optional<std::string> bundleIdentifierForCurrentSelection() const;
    std::optional<std::string> imageNameForCurrentSelection() const;

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override { slideUpAppSelection = 0; }

    // "Slide Up Apps": the one choice; no restore.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
