#pragma once

#include "sillwork/SWMutableAnimationSettings.h"
#include "sillwork/SWSpringAnimationSettings.h"

// Spring settings that can be changed. A spring's duration follows from its
// physics, so it has no setDuration of its own; called through
// SWMutableAnimationSettings it changes nothing.
class SWMutableSpringAnimationSettings : public SWSpringAnimationSettings, public SWMutableAnimationSettings {
public:
    SWMutableSpringAnimationSettings(double mass, double stiffness, double damping, double epsilon = kDefaultEpsilon,
                                     TimeInterval delay = 0,
                                     std::optional<SWTimingFunction> timingFunction = std::nullopt)
        : SWAnimationSettings(0, delay, timingFunction),
          SWSpringAnimationSettings(mass, stiffness, damping, epsilon, delay, timingFunction) {}
    explicit SWMutableSpringAnimationSettings(const SWSpringAnimationSettings& other)
        : SWAnimationSettings(other), SWSpringAnimationSettings(other) {}

    void setDuration(TimeInterval duration) = delete;
    using SWMutableAnimationSettings::setDelay;
    using SWMutableAnimationSettings::setTimingFunction;
    using SWSpringAnimationSettings::setDamping;
    using SWSpringAnimationSettings::setEpsilon;
    using SWSpringAnimationSettings::setInitialVelocity;
    using SWSpringAnimationSettings::setMass;
    using SWSpringAnimationSettings::setSpeed;
    using SWSpringAnimationSettings::setStiffness;
};
