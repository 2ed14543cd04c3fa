/*
 * Replaces a basic animation's curve with a spring's motion by mapping progress to a time in
 * seconds and asking the solver for the value there. A change to any spring parameter rebuilds the
 * solver and drops the cached settling time, which is computed again when next asked for.
 */
#include "toolkit/TKSpringAnimation.h"

#include <fmt/format.h>

std::shared_ptr<TKSpringAnimation> TKSpringAnimation::animationWithKeyPath(std::string keyPath) {
    return std::make_shared<TKSpringAnimation>(std::move(keyPath));
}

std::shared_ptr<TKAnimation> TKSpringAnimation::copy() const {
    // The copy constructor is protected, so std::make_shared could not call it.
    return std::shared_ptr<TKSpringAnimation>(new TKSpringAnimation(*this));
}

void TKSpringAnimation::setMass(double mass) {
    _mass = mass;
    updateSolver();
}

void TKSpringAnimation::setStiffness(double stiffness) {
    _stiffness = stiffness;
    updateSolver();
}

void TKSpringAnimation::setDamping(double damping) {
    _damping = damping;
    updateSolver();
}

void TKSpringAnimation::setInitialVelocity(double velocity) {
    _initialVelocity = velocity;
    updateSolver();
}

void TKSpringAnimation::updateSolver() {
    _solver = TKSpringSolver(_mass, _stiffness, _damping, _initialVelocity);
    _settlingDuration.reset();
}

TimeInterval TKSpringAnimation::settlingDuration() const {
    if (!_settlingDuration) {
        _settlingDuration = _solver.settlingDuration();
    }
    return *_settlingDuration;
}

TimeInterval TKSpringAnimation::effectiveDuration() const {
    return duration() > 0 ? duration() : settlingDuration();
}

double TKSpringAnimation::fractionForCurvedProgress(double progress) const {
    // With a set duration of 2, progress 0.25 reads the spring at 0.5 seconds. The result may
    // exceed 1 where the spring overshoots.
    return _solver.progressAtTime(progress * effectiveDuration());
}

std::string TKSpringAnimation::descriptionBody() const {
    return TKBasicAnimation::descriptionBody() +
           fmt::format("; mass = {}; stiffness = {}; damping = {}; initialVelocity = {}", _mass, _stiffness,
                       _damping, _initialVelocity);
}
