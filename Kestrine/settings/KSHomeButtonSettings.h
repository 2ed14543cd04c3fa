#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <memory>
#include <string>

class KWSModule;

// The tunable settings of the home button.
class KSHomeButtonSettings : public KSUISettingsSubclass<KSHomeButtonSettings> {
public:
    Setting<bool> doubleTapOnMenuDown{this, "doubleTapOnMenuDown"};

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override { doubleTapOnMenuDown = true; }

    // "Settings": the switch and a restore of the defaults.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};

// The timing of one tap of the home button: how long it lasts and how long
// its action waits. Made on its own, outside the settings tree.
class KSHomeButtonTimingSettings : public KSUISettingsSubclass<KSHomeButtonTimingSettings> {
public:
    Setting<double> tapDuration{this, "tapDuration"};
    Setting<double> delay{this, "delay"};

    static std::shared_ptr<KSHomeButtonTimingSettings> createWithDurationDelay(double duration, double delay);

    // Both stay 0 until set.
    void setDefaultValues() override {}

    // "Duration: 0.100; Delay: 0.050"
    std::string displayName() const;
    // "<KSHomeButtonTimingSettings: 0x...; duration = 0.100, delay = 0.050>"
    std::string description() const override;

    // "Tap Timing": its two fields.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
