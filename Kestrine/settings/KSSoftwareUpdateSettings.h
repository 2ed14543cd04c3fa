#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <cstdint>
#include <memory>

// When the software-update install alert comes back. Its defaults do not
// reach KSUISettings's, so it does not follow prototyping changes.
class KSSoftwareUpdateSettings : public KSUISettingsSubclass<KSSoftwareUpdateSettings> {
public:
    // 0 15 seconds, 1 a minute, 2 a day, 3 a week. Nothing reads it.
    Setting<std::uint64_t> defaultRepopDuration{this, "defaultRepopDuration"};
    // The re-alert strategy to try out: 0 none, 1 default, 2 immediate, 3 five
    // seconds, 4 a minute, 5 a week, 6 until able.
    Setting<std::uint64_t> repopStrategyTest{this, "repopStrategyTest"};

    void setDefaultValues() override {
        defaultRepopDuration = 2;
        repopStrategyTest = 0;
    }

    // "Software Update": the two choices, each in a section of its own.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
