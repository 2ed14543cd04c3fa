#pragma once

#include "toolkit/TKBasicAnimation.h"
#include "toolkit/TKSpringSolver.h"

#include <optional>

// A basic animation whose ends are joined by the motion of a damped spring
// (TKSpringSolver) rather than a curve: the value at time t is
// interpolate(from, to, 1 - x(t)), so it overshoots and settles.
//
// Its duration is its settling time (settlingDuration()) unless a positive
// duration is set, which then cuts the motion off there. A timing function,
// when given, warps the time the spring runs on: the motion is read at
// f(t / duration) x duration.
class TKSpringAnimation : public TKBasicAnimation {
public:
    TKSpringAnimation() = default;
    explicit TKSpringAnimation(std::string keyPath) : TKBasicAnimation(std::move(keyPath)) {}

    static std::shared_ptr<TKSpringAnimation> animationWithKeyPath(std::string keyPath);

    std::shared_ptr<TKAnimation> copy() const override;

    double mass() const { return _mass; }
    void setMass(double mass);
    double stiffness() const { return _stiffness; }
    void setStiffness(double stiffness);
    double damping() const { return _damping; }
    void setDamping(double damping);
    // In distances (from-to) per second, positive towards the end.
    double initialVelocity() const { return _initialVelocity; }
    void setInitialVelocity(double velocity);

    const TKSpringSolver& solver() const { return _solver; }
    // From when on the value stays within TKSpringSolver::kDefaultEpsilon (of
    // the distance from-to) of the end. Found when first asked: most springs
    // are given their parameters one by one and then a duration of their own.
    TimeInterval settlingDuration() const;
    // The set duration when positive, else the settling duration.
    TimeInterval effectiveDuration() const override;

protected:
    TKSpringAnimation(const TKSpringAnimation& other) = default;

    double fractionForCurvedProgress(double progress) const override;
    std::string descriptionBody() const override;

private:
    void updateSolver();

    double _mass = 1;
    double _stiffness = 100;
    double _damping = 10;
    double _initialVelocity = 0;
    TKSpringSolver _solver{_mass, _stiffness, _damping, _initialVelocity};
    mutable std::optional<TimeInterval> _settlingDuration;
};
