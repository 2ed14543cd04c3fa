#pragma once

#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKSpringSolver.h"

class SWMutableSpringAnimationSettings;

// The settings of a spring animation: a mass on a damped spring released at
// a unit distance from rest, with an initial velocity (in distances per
// second, positive towards rest).
//
// Its duration is the settling time: the moment after which the distance
// from rest stays below `epsilon` for good, divided by `speed`. The motion and
// its settling time are the toolkit's spring (TKSpringSolver), so settings and
// the spring animations made from them agree.
//
// A spring damped past critical runs critically damped: it runs with the
// damping runningDampingForSpring answers, min(damping, 2 sqrt(stiffness x
// mass)). More damping than critical never overshoots either; it only
// stretches the approach to rest, for seconds with the shell's tuned values,
// which never asked for that. Both the settling time and the animation
// SWUIAnimationFactory makes run with that damping, so the motion starts with
// the initial velocity, is continuous and ends smoothly at its duration. The
// record keeps the damping it was given: getters, equality, hash and
// description show it unchanged. Springs built straight on the toolkit keep
// their physics. A spring that never settles
// (mass, stiffness or damping not positive and finite) has a duration of 0,
// so that it ends at once rather than never. An epsilon that is not positive
// counts as kDefaultEpsilon, a speed that is not positive and finite as 1.
class SWSpringAnimationSettings : public virtual SWAnimationSettings {
public:
    static constexpr double kDefaultEpsilon = TKSpringSolver::kDefaultEpsilon;

    SWSpringAnimationSettings(double mass, double stiffness, double damping, double epsilon = kDefaultEpsilon,
                              TimeInterval delay = 0, std::optional<SWTimingFunction> timingFunction = std::nullopt);

    double mass() const { return _mass; }
    double stiffness() const { return _stiffness; }
    double damping() const { return _damping; }
    double epsilon() const { return _epsilon; }
    double initialVelocity() const { return _initialVelocity; }
    float speed() const { return _speed; }

    // The settling time divided by the speed.
    TimeInterval duration() const override;
    // The settling time of the spring's motion alone.
    TimeInterval settlingDuration() const { return _settlingDuration; }
    // Of a spring run with the damping runningDampingForSpring answers.
    static TimeInterval settlingDurationForSpring(double mass, double stiffness, double damping, double epsilon,
                                                  double initialVelocity);
    // The damping a spring of these parameters runs with: its own up to
    // critical damping, critical damping beyond. Parameters that are not
    // positive and finite are answered unchanged (such a spring never runs).
    static double runningDampingForSpring(double mass, double stiffness, double damping);

    std::shared_ptr<SWAnimationSettings> copy() const override;
    std::shared_ptr<SWMutableAnimationSettings> mutableCopy() const override;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

protected:
    // Made public by the mutable spring.
    void setMass(double mass);
    void setStiffness(double stiffness);
    void setDamping(double damping);
    void setEpsilon(double epsilon);
    void setInitialVelocity(double initialVelocity);
    void setSpeed(float speed) { _speed = speed; }

private:
    void updateSettlingDuration();

    double _mass;
    double _stiffness;
    double _damping;
    double _epsilon;
    double _initialVelocity = 0;
    float _speed = 1;
    TimeInterval _settlingDuration = 0;
};
