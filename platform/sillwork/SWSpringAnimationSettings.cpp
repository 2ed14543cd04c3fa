#include "sillwork/SWSpringAnimationSettings.h"

#include "sillwork/SWEqualsBuilder.h"
#include "sillwork/SWHashBuilder.h"
#include "sillwork/SWMutableSpringAnimationSettings.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Damping ratios this close to 1 are solved as critically damped: the
// overdamped solution divides by the difference of two nearly equal roots.
constexpr double kCriticalDampingTolerance = 1e-6;
// The grid on which the last crossing is looked for, and the most points on it.
constexpr double kSearchStep = 0.001;
constexpr double kMaximumSearchPoints = 1e6;

struct SpringMotion {
    // The distance from rest at time t.
    std::function<double(double)> displacement;
    // A time after which the distance provably stays below epsilon.
    double bound;
};

// The motion from x(0) = 1, x'(0) = velocity, with a bound from an envelope of
// the form A e^(-rate t) >= |x(t)|.
SpringMotion motionOfSpring(double mass, double stiffness, double damping, double epsilon, double velocity) {
    const double omega = std::sqrt(stiffness / mass);
    const double zeta = damping / (2 * std::sqrt(stiffness * mass));
    auto boundFor = [epsilon](double amplitude, double rate) { return std::max(0.0, std::log(amplitude / epsilon) / rate); };
    if (std::fabs(zeta - 1) < kCriticalDampingTolerance) {
        // x = (1 + b t) e^(-omega t); b t e^(-omega t / 2) <= 2 |b| / (e omega).
        const double b = velocity + omega;
        return {[=](double t) { return (1 + b * t) * std::exp(-omega * t); },
                boundFor(1 + 2 * std::fabs(b) / (std::exp(1.0) * omega), omega / 2)};
    }
    if (zeta < 1) {
        const double rate = zeta * omega;
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        const double b = (velocity + rate) / omegaD;
        return {[=](double t) { return std::exp(-rate * t) * (std::cos(omegaD * t) + b * std::sin(omegaD * t)); },
                boundFor(std::sqrt(1 + b * b), rate)};
    }
    const double root = omega * std::sqrt(zeta * zeta - 1);
    const double slow = -zeta * omega + root;
    const double fast = -zeta * omega - root;
    const double fastPart = (velocity - slow) / (fast - slow);
    const double slowPart = 1 - fastPart;
    return {[=](double t) { return slowPart * std::exp(slow * t) + fastPart * std::exp(fast * t); },
            boundFor(std::fabs(slowPart) + std::fabs(fastPart), -slow)};
}

} // namespace

SWSpringAnimationSettings::SWSpringAnimationSettings(double mass, double stiffness, double damping, double epsilon,
                                                     TimeInterval delay,
                                                     std::optional<SWTimingFunction> timingFunction)
    : SWAnimationSettings(0, delay, timingFunction), _mass(mass), _stiffness(stiffness), _damping(damping),
      _epsilon(epsilon) {
    updateSettlingDuration();
}

TimeInterval SWSpringAnimationSettings::settlingDurationForSpring(double mass, double stiffness, double damping,
                                                                  double epsilon, double initialVelocity) {
    auto usable = [](double value) { return std::isfinite(value) && value > 0; };
    if (!usable(mass) || !usable(stiffness) || !usable(damping) || !std::isfinite(initialVelocity)) {
        return 0;
    }
    if (!usable(epsilon)) {
        epsilon = kDefaultEpsilon;
    }
    SpringMotion motion = motionOfSpring(mass, stiffness, damping, epsilon, -initialVelocity);
    if (!(motion.bound > 0) || !std::isfinite(motion.bound)) {
        return 0;
    }
    // Walk back from the bound to the last grid point still at epsilon or beyond.
    const double step = std::max(kSearchStep, motion.bound / kMaximumSearchPoints);
    auto outside = [&](double t) { return std::fabs(motion.displacement(t)) >= epsilon; };
    double inside = motion.bound;
    double before = inside - step;
    while (before > 0 && !outside(before)) {
        inside = before;
        before -= step;
    }
    if (before <= 0) {
        if (!outside(0)) {
            return 0;
        }
        before = 0;
    }
    for (int i = 0; i < 60; ++i) {
        double middle = (before + inside) / 2;
        if (outside(middle)) {
            before = middle;
        } else {
            inside = middle;
        }
    }
    return inside;
}

void SWSpringAnimationSettings::updateSettlingDuration() {
    _settlingDuration = settlingDurationForSpring(_mass, _stiffness, _damping, _epsilon, _initialVelocity);
}

TimeInterval SWSpringAnimationSettings::duration() const {
    double speed = std::isfinite(_speed) && _speed > 0 ? _speed : 1.0;
    return _settlingDuration / speed;
}

void SWSpringAnimationSettings::setMass(double mass) {
    _mass = mass;
    updateSettlingDuration();
}

void SWSpringAnimationSettings::setStiffness(double stiffness) {
    _stiffness = stiffness;
    updateSettlingDuration();
}

void SWSpringAnimationSettings::setDamping(double damping) {
    _damping = damping;
    updateSettlingDuration();
}

void SWSpringAnimationSettings::setEpsilon(double epsilon) {
    _epsilon = epsilon;
    updateSettlingDuration();
}

void SWSpringAnimationSettings::setInitialVelocity(double initialVelocity) {
    _initialVelocity = initialVelocity;
    updateSettlingDuration();
}

std::shared_ptr<SWAnimationSettings> SWSpringAnimationSettings::copy() const {
    return std::make_shared<SWSpringAnimationSettings>(*this);
}

std::shared_ptr<SWMutableAnimationSettings> SWSpringAnimationSettings::mutableCopy() const {
    return std::make_shared<SWMutableSpringAnimationSettings>(*this);
}

bool SWSpringAnimationSettings::isEqual(const Object& other) const {
    if (!SWAnimationSettings::isEqual(other)) {
        return false;
    }
    return SWEqualsBuilder<SWSpringAnimationSettings>(other)
        .appendDoubleCounterpart(_mass, &SWSpringAnimationSettings::_mass)
        .appendDoubleCounterpart(_stiffness, &SWSpringAnimationSettings::_stiffness)
        .appendDoubleCounterpart(_damping, &SWSpringAnimationSettings::_damping)
        .appendDoubleCounterpart(_epsilon, &SWSpringAnimationSettings::_epsilon)
        .appendDoubleCounterpart(_initialVelocity, &SWSpringAnimationSettings::_initialVelocity)
        .appendDoubleCounterpart(_speed, &SWSpringAnimationSettings::_speed)
        .isEqual();
}

std::size_t SWSpringAnimationSettings::hash() const {
    return SWHashBuilder()
        .appendHash(SWAnimationSettings::hash())
        .appendDouble(_mass)
        .appendDouble(_stiffness)
        .appendDouble(_damping)
        .appendDouble(_epsilon)
        .appendDouble(_initialVelocity)
        .appendDouble(_speed)
        .hash();
}

SWDescriptionBuilder SWSpringAnimationSettings::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder = SWAnimationSettings::succinctDescriptionBuilder();
    builder.appendDoubleWithName(_mass, "mass");
    builder.appendDoubleWithName(_stiffness, "stiffness");
    builder.appendDoubleWithName(_damping, "damping");
    builder.appendDoubleWithName(_epsilon, "epsilon");
    builder.appendDoubleWithName(_initialVelocity, "initialVelocity");
    builder.appendDoubleWithName(_speed, "speed");
    return builder;
}
