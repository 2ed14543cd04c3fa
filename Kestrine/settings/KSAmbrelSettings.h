#pragma once

#include "settings/KSUISettingsSubclass.h"
#include "toolkit/TKMediaTimingFunction.h"

#include <cstdint>
#include <memory>
#include <string>

class KWSModule;

// The tunable settings of the display's white point: the adaptation strength
// of each adaptivity style, which mirrors the display's own (its defaults are
// read from the display, and the editor writes an edit straight to it), and
// how a change of the adaptation that suits what is on screen is animated.
class KSAmbrelSettings : public KSUISettingsSubclass<KSAmbrelSettings> {
public:
    // The adaptivity styles, in the order of the strengths below.
    static constexpr std::int64_t kStandardStyle = 0;
    static constexpr std::int64_t kReadingStyle = 1;
    static constexpr std::int64_t kPhotoStyle = 2;
    static constexpr std::int64_t kVideoStyle = 3;
    static constexpr std::int64_t kGameStyle = 4;

    // NaN where the display cannot adapt.
    Setting<float> whitePointAdaptationStrengthStandard{this, "whitePointAdaptationStrengthStandard"};
    Setting<float> whitePointAdaptationStrengthReading{this, "whitePointAdaptationStrengthReading"};
    Setting<float> whitePointAdaptationStrengthPhoto{this, "whitePointAdaptationStrengthPhoto"};
    Setting<float> whitePointAdaptationStrengthVideo{this, "whitePointAdaptationStrengthVideo"};
    Setting<float> whitePointAdaptationStrengthGame{this, "whitePointAdaptationStrengthGame"};
    // Seconds over which the screen's adaptation changes when nobody gives an animation.
    Setting<float> whitePointAdaptationUpdateDefaultDuration{this,
                                                             "whitePointAdaptationUpdateDefaultDuration"};
    // When off, changes asked for while an interactive transition runs are skipped.
    Setting<bool> whitePointAdaptationInteractiveUpdateEnabled{
        this, "whitePointAdaptationInteractiveUpdateEnabled"};
    // The curve that paces the adaptation along an interactive transition.
    Setting<std::string> whitePointAdaptationInteractiveUpdateTimingFunctionName{
        this, "whitePointAdaptationInteractiveUpdateTimingFunctionName"};

    // Does not call KSUISettings's, so the object does not follow prototyping
    // changes. The strengths are the display's as they are now.
    void setDefaultValues() override;

    // "Ambrel": the five strengths (written through to the display) and a
    // button that applies them again, the update animation, and a restore that
    // puts the display's strengths back to 0.2, 0.2, 0.1, 0.1 and 0.1.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
