#pragma once

#include "settings/KSAnimationCurveSettings.h"

#include "sillwork/SWAnimationSettings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One tunable animation: a basic animation (duration, delay, curve) or a
// spring (mass, stiffness, damping, epsilon, delay, speed), exported as the
// animation settings record that the animation code runs (SWAnimationSettings()).
//
// The exported record is built on first request and kept until a value of the
// object changes, however it changes (an edit, code, restoring the defaults or
// an archive), so it always describes the current values. Consumers that
// adjust values for one use take a copy first.
class KSAnimationSettings : public KSUISettingsSubclass<KSAnimationSettings, KSAnimationCurveSettings> {
public:
    static constexpr std::int64_t kAnimationTypeBasic = 0;
    static constexpr std::int64_t kAnimationTypeSpring = 1;

    Setting<std::int64_t> animationType{this, "animationType"};
    // Of a basic animation.
    Setting<double> duration{this, "duration"};
    // Before either kind starts.
    Setting<double> delay{this, "delay"};
    // Of a spring.
    Setting<double> mass{this, "mass"};
    Setting<double> stiffness{this, "stiffness"};
    Setting<double> damping{this, "damping"};
    // Not given a default (0 in a new object: the spring's own threshold).
    Setting<double> epsilon{this, "epsilon"};
    Setting<double> speed{this, "speed"};
    // The spring's duration as last computed after an edit in the settings window.
    Setting<double> calculatedDuration{this, "calculatedDuration"};

    // The curve's defaults, then a basic animation of 0.3 s without delay and
    // a spring of mass 1, stiffness 1000, damping 500 and speed 1.
    void setDefaultValues() override;

    // A spring record for a spring, else a basic one; never nullptr.
    std::shared_ptr<const ::SWAnimationSettings> SWAnimationSettings() const;
    // Drops the exported record, so that the next request builds it anew.
    void _invalidate();

    static std::shared_ptr<KWSModule> settingsControllerModule();
    static std::shared_ptr<KWSModule> moduleWithSectionTitleDelay(std::optional<std::string> title,
                                                                  bool delay);

protected:
    void valueDidChangeForKey(const std::string& key) override;

private:
    mutable std::shared_ptr<const ::SWAnimationSettings> _exportedSettings;

    // The module that every class embedding animation settings shows for them
    // (as a submodule under the child's key): one section titled `title` (none
    // for nothing), with the "Delay" row only when `delay` is true.
    static std::shared_ptr<KWSModule> _moduleWithSectionTitle(std::optional<std::string> title);
};
