#include "toolkit/TKSpringSolver.h"

#include <algorithm>
#include <cmath>

namespace {

// Damping ratios this close to 1 are solved as critically damped: the
// overdamped solution divides by the difference of two nearly equal roots.
constexpr double kCriticalDampingTolerance = 1e-6;
// The grid on which the last crossing is looked for, and the most points on it.
constexpr double kSearchStep = 0.001;
constexpr double kMaximumSearchPoints = 1e6;
constexpr int kBisectionSteps = 60;

bool isUsableParameter(double value) {
    return std::isfinite(value) && value > 0;
}

} // namespace

TKSpringSolver::TKSpringSolver(double mass, double stiffness, double damping, double initialVelocity) {
    if (!isUsableParameter(mass) || !isUsableParameter(stiffness) || !isUsableParameter(damping) ||
        !std::isfinite(initialVelocity)) {
        return;
    }
    _usable = true;
    // x'(0) = -v0: the velocity is given towards rest.
    const double velocity = -initialVelocity;
    const double omega = std::sqrt(stiffness / mass);
    const double zeta = damping / (2 * std::sqrt(stiffness * mass));
    if (std::fabs(zeta - 1) < kCriticalDampingTolerance) {
        _regime = Regime::Critical;
        _rate = omega;
        _b = velocity + omega;
    } else if (zeta < 1) {
        _regime = Regime::Underdamped;
        _rate = zeta * omega;
        _frequency = omega * std::sqrt(1 - zeta * zeta);
        _b = (velocity + _rate) / _frequency;
    } else {
        _regime = Regime::Overdamped;
        const double root = omega * std::sqrt(zeta * zeta - 1);
        _slow = -zeta * omega + root;
        _fast = -zeta * omega - root;
        _fastPart = (velocity - _slow) / (_fast - _slow);
        _slowPart = 1 - _fastPart;
    }
}

double TKSpringSolver::displacementAtTime(TimeInterval t) const {
    if (!_usable) {
        return 0;
    }
    switch (_regime) {
    case Regime::Underdamped:
        return std::exp(-_rate * t) * (std::cos(_frequency * t) + _b * std::sin(_frequency * t));
    case Regime::Critical:
        return (1 + _b * t) * std::exp(-_rate * t);
    case Regime::Overdamped:
        return _slowPart * std::exp(_slow * t) + _fastPart * std::exp(_fast * t);
    }
    return 0;
}

double TKSpringSolver::boundForEpsilon(double epsilon) const {
    auto boundFor = [epsilon](double amplitude, double rate) {
        return std::max(0.0, std::log(amplitude / epsilon) / rate);
    };
    switch (_regime) {
    case Regime::Underdamped:
        return boundFor(std::sqrt(1 + _b * _b), _rate);
    case Regime::Critical:
        // b t e^(-omega t / 2) <= 2 |b| / (e omega).
        return boundFor(1 + 2 * std::fabs(_b) / (std::exp(1.0) * _rate), _rate / 2);
    case Regime::Overdamped:
        return boundFor(std::fabs(_slowPart) + std::fabs(_fastPart), -_slow);
    }
    return 0;
}

TimeInterval TKSpringSolver::settlingDuration(double epsilon) const {
    if (!_usable) {
        return 0;
    }
    if (!isUsableParameter(epsilon)) {
        epsilon = kDefaultEpsilon;
    }
    const double bound = boundForEpsilon(epsilon);
    if (!(bound > 0) || !std::isfinite(bound)) {
        return 0;
    }
    // Walk back from the bound to the last grid point still at epsilon or beyond.
    const double step = std::max(kSearchStep, bound / kMaximumSearchPoints);
    auto outside = [&](double t) { return std::fabs(displacementAtTime(t)) >= epsilon; };
    double inside = bound;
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
    for (int i = 0; i < kBisectionSteps; ++i) {
        double middle = (before + inside) / 2;
        (outside(middle) ? before : inside) = middle;
    }
    return inside;
}
