#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <cstdint>
#include <memory>

// The status-bar style override that the style-override test recipe asserts
// for the application in front. Its defaults do not reach KSUISettings's, so
// it does not follow prototyping changes.
class KSStatusBarStyleOverridesSettings : public KSUISettingsSubclass<KSStatusBarStyleOverridesSettings> {
public:
    // One override bit: 1 in call, 2 in workout, 4 recording, and so on.
    Setting<std::int32_t> styleOverride{this, "styleOverride"};
    // The asserted override is exclusive.
    Setting<bool> exclusive{this, "exclusive"};
    // The override shows while its application is in front, too.
    Setting<bool> showsWhenForeground{this, "showsWhenForeground"};

    void setDefaultValues() override {
        styleOverride = 1;
        exclusive = false;
        showsWhenForeground = false;
    }

    // "Status Bar Style Overrides": the override's choice (thirteen bits,
    // 2048 followed by 65536), then the two switches. No "Restore Defaults".
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
