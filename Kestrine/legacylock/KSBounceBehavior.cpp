/*
 * Builds a bounce from three child behaviors sharing one item: gravity, collision and material.
 * The target frame and the insets give the two lines the item collides with, and finishing an
 * interaction hands the item its starting velocity, assisted or, when gravity is dropped, limited.
 */
#include "legacylock/KSBounceBehavior.h"

#include "toolkit/TKCollisionBehavior.h"
#include "toolkit/TKDynamicItem.h"
#include "toolkit/TKDynamicItemBehavior.h"
#include "toolkit/TKGravityBehavior.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kInitialElasticity = 0.4;

} // namespace

// The children are built from the member _item, not the moved-from parameter, so _item must stay
// declared before them.
KSBounceBehavior::KSBounceBehavior(std::shared_ptr<TKDynamicItem> item, const Rect& targetFrame)
    : _item(std::move(item)), _targetFrame(targetFrame),
      _gravityBehavior(std::make_shared<TKGravityBehavior>(ItemList{_item})),
      _collisionBehavior(std::make_shared<TKCollisionBehavior>(ItemList{_item})),
      _itemBehavior(std::make_shared<TKDynamicItemBehavior>(ItemList{_item})) {
    _gravityBehavior->setMagnitude(0);
    _itemBehavior->setElasticity(kInitialElasticity);
    addChildBehavior(_gravityBehavior);
    addChildBehavior(_collisionBehavior);
    addChildBehavior(_itemBehavior);
    _rebuildBoundaries();
}

void KSBounceBehavior::setGravity(double gravity) {
    const bool flipped = (gravity < 0) != (_gravity < 0);
    _gravity = gravity;
    _gravityBehavior->setGravityDirection({0, gravity});
    if (flipped) {
        _rebuildBoundaries();
    }
}

double KSBounceBehavior::friction() const {
    return _itemBehavior->friction();
}
void KSBounceBehavior::setFriction(double friction) {
    _itemBehavior->setFriction(friction);
}
double KSBounceBehavior::elasticity() const {
    return _itemBehavior->elasticity();
}
void KSBounceBehavior::setElasticity(double elasticity) {
    _itemBehavior->setElasticity(elasticity);
}
double KSBounceBehavior::resistance() const {
    return _itemBehavior->resistance();
}
void KSBounceBehavior::setResistance(double resistance) {
    _itemBehavior->setResistance(resistance);
}

void KSBounceBehavior::setBoundaryInsets(const EdgeInsets& insets) {
    // Equal insets leave the present boundaries in place.
    if (insets.top == _boundaryInsets.top && insets.left == _boundaryInsets.left &&
        insets.bottom == _boundaryInsets.bottom && insets.right == _boundaryInsets.right) {
        return;
    }
    _boundaryInsets = insets;
    _rebuildBoundaries();
}

void KSBounceBehavior::_rebuildBoundaries() {
    // Only top and bottom lines are made, with no side walls. With the default insets and a target
    // frame of 320 by 568 at the origin, the ceiling runs at y -10000 and the floor at y 568, both
    // from x -1 to 321.
    const Rect rect = collisionRect();
    _collisionBehavior->removeAllBoundaries();
    _collisionBehavior->addBoundaryWithIdentifierFromPointToPoint(
        kTopBoundaryIdentifier, {rect.minX(), rect.minY()}, {rect.maxX(), rect.minY()});
    _collisionBehavior->addBoundaryWithIdentifierFromPointToPoint(
        kBottomBoundaryIdentifier, {rect.minX(), rect.maxY()}, {rect.maxX(), rect.maxY()});
}

double KSBounceBehavior::assistedVelocity(double velocity) const {
    const double speed = std::fabs(velocity);
    const double range = _maxVelocityToAssist - _minVelocityToAssist;
    // Slow moves stay unassisted. An empty range also returns here, which avoids dividing by zero
    // and means the default limits of 0 add nothing.
    if (speed < _minVelocityToAssist || range <= 0) {
        return velocity;
    }
    // The assistance grows linearly and is capped at its full value from the upper limit on. With
    // limits 100 and 500 and assistance 200, a velocity of -300 has a share of 0.5 and becomes
    // -400; copysign keeps the direction.
    const double share = std::min((speed - _minVelocityToAssist) / range, 1.0);
    return velocity + std::copysign(share * _maxVelocityAssistance, velocity);
}

void KSBounceBehavior::finishInteractionWithVelocityRemovingGravityAtMidway(const Point& velocity,
                                                                            bool removingGravityAtMidway) {
    const Rect rect = collisionRect();
    // y grows downward, so a smaller y means the item is in the upper half.
    if (removingGravityAtMidway && _item->center().y < rect.midY()) {
        _gravityBehavior->setMagnitude(0);
        // Upward velocities are negative, so max limits the push: -2500 becomes -1600, while -900
        // stays.
        _itemBehavior->addLinearVelocityForItem({0, std::max(velocity.y, kMaximumMidwayPush)}, *_item);
        return;
    }
    _itemBehavior->addLinearVelocityForItem({0, assistedVelocity(velocity.y)}, *_item);
}
