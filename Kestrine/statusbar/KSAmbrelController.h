#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

class DisplayAdaptationClient;
class SWAnimationSettings;

// The display's adaptation mode for a white-point adaptivity style: style s
// in 0 (standard) to 4 (game) is mode s + 1; any other style is mode 0.
int KSAdaptationModeForWhitePointAdaptivityStyle(std::int64_t style);
// How far an interactive change of the adaptation has gone at `percentage`:
// the percentage through the tunable interactive timing function, or
// unchanged when the setting names none.
float KSAmbrelInteractiveProgress(float percentage);

// The one object that talks to the display about its white point: it turns
// the shell's adaptivity styles into the display's adaptation modes and
// applies them after the animation settings' delay, over their duration. On
// a display that cannot adapt, nothing is ever sent. Every change is applied
// on the main queue at its due time; a later change does not call off an
// earlier one. A registry singleton; main thread only.
class KSAmbrelController final : public Object {
public:
    static std::shared_ptr<KSAmbrelController> create();
    KSAmbrelController();

    // Asked once, when the controller is made.
    bool supportsWhitePointAdaptation() const { return _supportsWhitePointAdaptation; }
    bool supportsBlueLightReduction() const { return _supportsBlueLightReduction; }

    // The display's own state: false, 0 and NaN where it cannot adapt.
    bool isWhitePointAdaptationEnabled() const;
    void setWhitePointAdaptationEnabled(bool enabled);
    // The display's mode as it reports it, not turned back into a style:
    // after style 2 was set it answers 3.
    std::int64_t whitePointAdaptivityStyle() const;
    // The strength of the style's mode; NaN where the display cannot adapt.
    float whitePointAdaptationStrengthForWhitePointAdaptivityStyle(std::int64_t style) const;
    void setWhitePointAdaptationStrengthForWhitePointAdaptivityStyle(float strength, std::int64_t style);

    // At once, with no animation.
    void setWhitePointAdaptivityStyle(std::int64_t style);
    // Sets the style's mode. Missing settings mean no delay and no duration.
    void
    setWhitePointAdaptivityStyleAnimationSettings(std::int64_t style,
                                                  const std::shared_ptr<const SWAnimationSettings>& settings);
    // One style as above; several: the weakest of their modes. No styles: nothing.
    void setWhitePointAdaptivityStyleWithStylesAnimationSettings(
        const std::vector<std::int64_t>& styles, const std::shared_ptr<const SWAnimationSettings>& settings);
    // Heads from the weakest mode of `fromStyles` toward the weakest of
    // `toStyles`, the interactive progress of `toPercentage` of the way;
    // `fromPercentage` takes no part. Nothing when both lists are empty.
    void
    transitionFromWhitePointAdaptivityStyleWithStylesToWhitePointAdaptivityStyleWithStylesFromPercentageToPercentageAnimationSettings(
        const std::vector<std::int64_t>& fromStyles, const std::vector<std::int64_t>& toStyles,
        double fromPercentage, double toPercentage,
        const std::shared_ptr<const SWAnimationSettings>& settings);

private:
    const std::shared_ptr<DisplayAdaptationClient> _client;
    const bool _supportsWhitePointAdaptation;
    const bool _supportsBlueLightReduction;
};
