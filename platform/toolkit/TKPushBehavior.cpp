/*
 * Turns a push vector into velocity changes for items. The setters only alter state; velocities
 * change when _applyForInterval runs, which sets _pushed, and activation clears it again.
 */
#include "toolkit/TKPushBehavior.h"

#include "toolkit/TKDynamicAnimator.h"
#include "toolkit/TKDynamicItem.h"

#include <cmath>

double TKPushBehavior::magnitude() const {
    return std::hypot(_pushDirection.x, _pushDirection.y);
}

void TKPushBehavior::setMagnitude(double magnitude) {
    const double current = this->magnitude();
    // Dividing by the current length gives a unit direction: (3, 4) has length 5, so a magnitude
    // of 10 makes it (6, 8). A zero vector has no direction and would divide by zero.
    _pushDirection = current > 0 ? Point{_pushDirection.x / current * magnitude, _pushDirection.y / current * magnitude}
                                 : Point{0, magnitude};
}

void TKPushBehavior::setActive(bool active) {
    _active = active;
    if (active) {
        _pushed = false;
    }
}

void TKPushBehavior::_applyForInterval(TKDynamicAnimator& animator, double interval) {
    if (!_active || (_mode == Mode::Instantaneous && _pushed)) {
        return;
    }
    _pushed = true;
    const double scale = _mode == Mode::Instantaneous ? kPointsPerSecondPerMagnitude
                                                      : kPointsPerSecondPerMagnitude * interval;
    for (const auto& item : _items) {
        const double mass = animator.massForItem(*item);
        // A mass of zero or less counts as 1. An instantaneous push of magnitude 1 adds 50 points
        // per second to a mass of 2.
        const double share = scale / (mass > 0 ? mass : 1);
        const Point velocity = animator.velocityForItem(*item);
        animator.setVelocityForItem(*item,
                                    {velocity.x + _pushDirection.x * share, velocity.y + _pushDirection.y * share});
    }
}
