#pragma once

#include "sillwork/SWAnimationSettings.h"

// Animation settings that can be changed, for code that builds them in steps
// or adjusts a copy.
class SWMutableAnimationSettings : public virtual SWAnimationSettings {
public:
    explicit SWMutableAnimationSettings(TimeInterval duration = 0, TimeInterval delay = 0,
                                        std::optional<SWTimingFunction> timingFunction = std::nullopt)
        : SWAnimationSettings(duration, delay, timingFunction) {}
    explicit SWMutableAnimationSettings(const SWAnimationSettings& other) : SWAnimationSettings(other) {}

    using SWAnimationSettings::setDelay;
    using SWAnimationSettings::setDuration;
    using SWAnimationSettings::setTimingFunction;
};
