/*
 * Caches a spring's settling time and derives the duration from it. The constructor and the
 * setters of mass, stiffness, damping, epsilon and initial velocity all go through
 * updateSettlingDuration, which asks the toolkit's solver with damping capped at critical. Speed
 * stays outside the cache and is applied when the duration is read.
 */
#include "sillwork/SWSpringAnimationSettings.h"

#include "sillwork/SWEqualsBuilder.h"
#include "sillwork/SWHashBuilder.h"
#include "sillwork/SWMutableSpringAnimationSettings.h"
#include "toolkit/TKSpringSolver.h"

#include <algorithm>
#include <cmath>

// The base gets a duration of 0 because duration() is overridden here. SWAnimationSettings is a
// virtual base, so a derived class must initialise it itself; the values passed here count only
// when this class is the complete object.
SWSpringAnimationSettings::SWSpringAnimationSettings(double mass, double stiffness, double damping, double epsilon,
                                                     TimeInterval delay,
                                                     std::optional<SWTimingFunction> timingFunction)
    : SWAnimationSettings(0, delay, timingFunction), _mass(mass), _stiffness(stiffness), _damping(damping),
      _epsilon(epsilon) {
    updateSettlingDuration();
}

TimeInterval SWSpringAnimationSettings::settlingDurationForSpring(double mass, double stiffness, double damping,
                                                                  double epsilon, double initialVelocity) {
    return TKSpringSolver(mass, stiffness, runningDampingForSpring(mass, stiffness, damping), initialVelocity)
        .settlingDuration(epsilon);
}

double SWSpringAnimationSettings::runningDampingForSpring(double mass, double stiffness, double damping) {
    // Without this check an infinite damping would be cut down to the critical value and pass for
    // a spring that settles.
    const auto usable = [](double value) { return std::isfinite(value) && value > 0; };
    if (!usable(mass) || !usable(stiffness) || !usable(damping)) {
        return damping;
    }
    // With mass 1 and stiffness 100 critical damping is 2 * sqrt(100) = 20: a damping of 30 runs
    // as 20, one of 15 stays 15.
    return std::min(damping, 2 * std::sqrt(stiffness * mass));
}

// Must follow every change to a field it reads, or duration() answers for the old spring.
void SWSpringAnimationSettings::updateSettlingDuration() {
    _settlingDuration = settlingDurationForSpring(_mass, _stiffness, _damping, _epsilon, _initialVelocity);
}

TimeInterval SWSpringAnimationSettings::duration() const {
    // A settling time of 1.2 at speed 2 lasts 0.6; at speed 0 it counts as speed 1 and lasts 1.2,
    // which avoids a division by zero.
    double speed = std::isfinite(_speed) && _speed > 0 ? _speed : 1.0;
    return _settlingDuration / speed;
}

// Each of these setters solves again at once, so changing several parameters in a row passes
// through mixed springs; the last call leaves the settling time of the final one.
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
    // The copy takes the cached settling time along, so nothing is solved again.
    return std::make_shared<SWSpringAnimationSettings>(*this);
}

std::shared_ptr<SWMutableAnimationSettings> SWSpringAnimationSettings::mutableCopy() const {
    return std::make_shared<SWMutableSpringAnimationSettings>(*this);
}

// Compares the damping as given, not as run: with mass 1 and stiffness 100, dampings of 25 and 30
// move alike yet are unequal. The settling time is left out because it follows from the compared
// fields.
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

// Covers the same spring fields as isEqual. A field added here must be compared there too, or
// equal settings could hash differently.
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
    // Starts from the base class's builder, so its fields come before the spring's.
    SWDescriptionBuilder builder = SWAnimationSettings::succinctDescriptionBuilder();
    builder.appendDoubleWithName(_mass, "mass");
    builder.appendDoubleWithName(_stiffness, "stiffness");
    builder.appendDoubleWithName(_damping, "damping");
    builder.appendDoubleWithName(_epsilon, "epsilon");
    builder.appendDoubleWithName(_initialVelocity, "initialVelocity");
    builder.appendDoubleWithName(_speed, "speed");
    return builder;
}
