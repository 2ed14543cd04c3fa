#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <memory>
#include <string>

// The global slow-down of every animation the animation factory runs (the
// prototype controller applies slowDownFactor to it). The "Slow Animations"
// switch stands for a factor above 1: through key-value access (the editing
// rows) it reads as whether the factor is above 1, and turning it on or off
// sets the factor to 4 or 1. Archived values are applied as stored. Its
// defaults do not follow prototyping changes (KSUISettings).
class KSAnimationFactorySettings : public KSUISettingsSubclass<KSAnimationFactorySettings, KSUISettings> {
public:
    static constexpr double kSlowDownFactorForSlowAnimations = 4.0;

    Setting<bool> slowAnimations{this, "slowAnimations"};
    Setting<double> slowDownFactor{this, "slowDownFactor"};

    // No slow animations, a factor of 1.
    void setDefaultValues() override;

    Value valueForKey(const std::string& key) const override;
    bool setValueForKey(const Value& value, const std::string& key) override;
    void applyArchiveValueForKey(const Value& value, const std::string& key) override;

    // true only while an archived value is being applied.
    bool isArchiveValue() const { return _isArchiveValue; }

    // "Control Center": the switch and the factor's slider, then "Restore Defaults".
    static std::shared_ptr<KWSModule> settingsControllerModule();

private:
    bool _isArchiveValue = false;
};
