/*
 * Adds the velocity waiting for an item to its current one, then damps the sum.
 */
#include "toolkit/TKDynamicItemBehavior.h"

#include "toolkit/TKDynamicAnimator.h"

void TKDynamicItemBehavior::addLinearVelocityForItem(const Point& velocity, const TKDynamicItem& item) {
    Point& pending = _pendingVelocities[&item];
    pending = {pending.x + velocity.x, pending.y + velocity.y};
}

void TKDynamicItemBehavior::_applyForInterval(TKDynamicAnimator& animator, double interval) {
    for (const auto& item : _items) {
        Point velocity = animator.velocityForItem(*item);
        if (const auto pending = _pendingVelocities.find(item.get()); pending != _pendingVelocities.end()) {
            velocity = {velocity.x + pending->second.x, velocity.y + pending->second.y};
        }
        // With resistance 6 and a step of 1/60 this is 1 / 1.1, about 0.91.
        const double damping = 1 / (1 + _resistance * interval);
        animator.setVelocityForItem(*item, {velocity.x * damping, velocity.y * damping});
    }
    // Cleared so that a push counts in one step.
    _pendingVelocities.clear();
}
