#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <memory>

class KWSModule;

// How a scroll starting on the older lock screen's passcode keys gives way
// to the key press.
class KSLockScreenPasscodeSettings : public KSUISettingsSubclass<KSLockScreenPasscodeSettings> {
public:
    // 0 "Default Hysteresis", 1 "Fixed Hysteresis", 2 "Button and Then Some
    // Hyesteresis", 3 "Disable Scrolling".
    Setting<std::int64_t> scrollBehavior{this, "scrollBehavior"};
    Setting<double> fixedHysteresis{this, "fixedHysteresis"};
    // Share (0 to 1) of the next key that a finger may cross before the page scrolls.
    Setting<double> percentOfNextButtonIncluded{this, "percentOfNextButtonIncluded"};

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {
        scrollBehavior = 2;
        fixedHysteresis = 60;
        percentOfNextButtonIncluded = 0.1;
    }

    // "Passcode Settings": the behaviour, the share of the next key and the
    // fixed hysteresis (up to the main screen's width when the module is
    // built); no restore.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
