#pragma once

#include "foundation/Date.h"

// The motion of a mass on a damped spring, m x'' + c x' + k x = 0, released
// at a unit distance from rest (x(0) = 1) with an initial velocity v0 towards
// rest (x'(0) = -v0), in closed form for a damping ratio c / (2 sqrt(k m))
// below, at or above 1. Animations read it as progress = 1 - x.
//
// A spring that never settles (mass, stiffness or damping not positive and
// finite, or a velocity that is not finite) is taken as already at rest: its
// distance is 0 at every time and its settling duration 0, so that it ends
// at once rather than never.
class TKSpringSolver {
public:
    static constexpr double kDefaultEpsilon = 0.001;

    TKSpringSolver(double mass, double stiffness, double damping, double initialVelocity);

    bool isUsable() const { return _usable; }
    // The distance from rest at time t (1 at 0, overshooting below 0).
    double displacementAtTime(TimeInterval t) const;
    double progressAtTime(TimeInterval t) const { return 1 - displacementAtTime(t); }

    // The moment after which the distance from rest stays below epsilon for
    // good: found on a millisecond grid walking back from a provable bound and
    // refined by bisection. An epsilon that is not positive and finite counts
    // as kDefaultEpsilon.
    TimeInterval settlingDuration(double epsilon = kDefaultEpsilon) const;

private:
    enum class Regime { Underdamped, Critical, Overdamped };

    // A time after which an envelope A e^(-rate t) of |x| stays below epsilon.
    double boundForEpsilon(double epsilon) const;

    bool _usable = false;
    Regime _regime = Regime::Critical;
    // Underdamped: e^(-rate t) (cos(w t) + b sin(w t)); critical:
    // (1 + b t) e^(-rate t); overdamped: slowPart e^(slow t) + fastPart e^(fast t).
    double _rate = 0;
    double _frequency = 0;
    double _b = 0;
    double _slow = 0;
    double _fast = 0;
    double _slowPart = 0;
    double _fastPart = 0;
};
