/*
 * Adds gravity to the velocity of each item at every step, whatever the item's mass.
 */
#include "toolkit/TKGravityBehavior.h"

#include "toolkit/TKDynamicAnimator.h"

#include <cmath>

double TKGravityBehavior::magnitude() const {
    return std::hypot(_gravityDirection.x, _gravityDirection.y);
}

// Keeps the direction and scales its length: (3, 4) set to 10 becomes (6, 8). A zero vector has no
// direction, so it turns to point down; setting 0 therefore forgets the old direction.
void TKGravityBehavior::setMagnitude(double magnitude) {
    const double current = this->magnitude();
    _gravityDirection = current > 0 ? Point{_gravityDirection.x / current * magnitude,
                                            _gravityDirection.y / current * magnitude}
                                    : Point{0, magnitude};
}

void TKGravityBehavior::_applyForInterval(TKDynamicAnimator& animator, double interval) {
    for (const auto& item : _items) {
        const Point velocity = animator.velocityForItem(*item);
        animator.setVelocityForItem(*item,
                                    {velocity.x + _gravityDirection.x * kPointsPerSecondSquared * interval,
                                     velocity.y + _gravityDirection.y * kPointsPerSecondSquared * interval});
    }
}
