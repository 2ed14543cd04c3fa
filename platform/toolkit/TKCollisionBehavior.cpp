/*
 * Stops moving items at horizontal and vertical segments during an animator's step.
 * _resolveAfterMove() tries each item against the boundaries in the order they were added, and
 * _resolveItemAgainstBoundary() compares the centre before the move with the proposed one, then
 * writes a corrected centre and velocity back to the animator. The pairs that touched stay in
 * _contacts until the next step, which is how a new contact is told from a continuing one.
 */
#include "toolkit/TKCollisionBehavior.h"

#include "toolkit/TKDynamicAnimator.h"
#include "toolkit/TKDynamicItem.h"
#include "toolkit/TKDynamicItemBehavior.h"

#include <algorithm>
#include <cmath>
#include <functional>

void TKCollisionBehavior::addBoundaryWithIdentifierFromPointToPoint(std::string identifier, const Point& from,
                                                                    const Point& to) {
    // Sharing one coordinate is enough to pass. A segment whose two ends are the same point is
    // kept too, and is later treated as horizontal.
    if (from.x != to.x && from.y != to.y) {
        return;
    }
    _boundaries.push_back({std::move(identifier), from, to});
}

std::vector<std::string> TKCollisionBehavior::boundaryIdentifiers() const {
    std::vector<std::string> identifiers;
    for (const auto& boundary : _boundaries) {
        identifiers.push_back(boundary.identifier);
    }
    return identifiers;
}

void TKCollisionBehavior::_resolveAfterMove(TKDynamicAnimator& animator) {
    // Built afresh in each step, so a pair that no longer touches drops out and its next touch
    // counts as a new contact. Boundaries with the same identifier share one contact per item.
    std::set<std::pair<const TKDynamicItem*, std::string>> contacts;
    std::vector<std::pair<std::shared_ptr<TKDynamicItem>, std::string>> began;
    for (const auto& item : _items) {
        for (const auto& boundary : _boundaries) {
            if (_resolveItemAgainstBoundary(animator, *item, boundary)) {
                auto contact = std::make_pair(static_cast<const TKDynamicItem*>(item.get()), boundary.identifier);
                if (!_contacts.contains(contact)) {
                    began.emplace_back(item, boundary.identifier);
                }
                contacts.insert(std::move(contact));
                // An item is resolved against one boundary per step at most: the first added that
                // it crosses.
                break;
            }
        }
    }
    _contacts = std::move(contacts);
    // The handler may change the behaviour: it hears the contacts once the step is resolved.
    if (_beganContactHandler) {
        // A copy, because the handler may call setBeganContactHandler(), which would replace the
        // function while it is running.
        const ContactHandler handler = _beganContactHandler;
        for (const auto& [item, identifier] : began) {
            handler(*item, identifier);
        }
    }
}

bool TKCollisionBehavior::_resolveItemAgainstBoundary(TKDynamicAnimator& animator, TKDynamicItem& item,
                                                      const Boundary& boundary) {
    const bool horizontal = boundary.from.y == boundary.to.y;
    const Size size = item.bounds().size;
    const Point before = animator.centerBeforeMoveForItem(item);
    Point center = animator.proposedCenterForItem(item);
    // Positions along the axis across the boundary, and the item's half extent on it.
    const double line = horizontal ? boundary.from.y : boundary.from.x;
    const double half = (horizontal ? size.height : size.width) / 2;
    const double was = horizontal ? before.y : before.x;
    const double now = horizontal ? center.y : center.x;
    // The segment's reach along the other axis.
    const double along = horizontal ? center.x : center.y;
    const double low =
        horizontal ? std::min(boundary.from.x, boundary.to.x) : std::min(boundary.from.y, boundary.to.y);
    const double high =
        horizontal ? std::max(boundary.from.x, boundary.to.x) : std::max(boundary.from.y, boundary.to.y);
    // Only the item's centre is compared with the segment's reach, and both ends belong to it.
    if (along < low || along > high) {
        return false;
    }
    double placed;
    // The item must have been wholly on one side before the move and reach over the line after it.
    // With the line at 100 and a half extent of 10, a move from 85 to 95 has its edge go from 95
    // to 105, so the centre is put at 90. The 1e-9 absorbs rounding: without it, an item resting
    // against the line could count as already across and pass through.
    if (was + half <= line + 1e-9 && now + half > line) {
        placed = line - half;
    } else if (was - half >= line - 1e-9 && now - half < line) {
        placed = line + half;
    } else {
        return false;
    }
    Point velocity = animator.velocityForItem(item);
    // A reference into `velocity`, so changing it leaves the speed along the boundary as it was.
    double& across = horizontal ? velocity.y : velocity.x;
    double elasticity = 0;
    // The item's material, from the item behaviours that share the animator.
    std::function<void(const std::vector<std::shared_ptr<TKDynamicBehavior>>&)> findElasticity =
        [&](const std::vector<std::shared_ptr<TKDynamicBehavior>>& behaviors) {
            for (const auto& behavior : behaviors) {
                if (const auto material = std::dynamic_pointer_cast<TKDynamicItemBehavior>(behavior)) {
                    const auto owned = material->items();
                    if (std::any_of(owned.begin(), owned.end(),
                                    [&](const auto& other) { return other.get() == &item; })) {
                        // A later match overwrites an earlier one, and children are visited after
                        // their parent. With no match the elasticity stays 0 and the item stops at
                        // the boundary.
                        elasticity = material->elasticity();
                    }
                }
                findElasticity(behavior->childBehaviors());
            }
        };
    findElasticity(animator.behaviors());
    across = -across * elasticity;
    // The speed is tested after scaling. At elasticity 0.5, an impact at 400 rebounds at 200,
    // while one at 200 would rebound at 100, below 120, and so becomes 0.
    if (std::fabs(across) < kRestingSpeed) {
        across = 0;
    }
    (horizontal ? center.y : center.x) = placed;
    animator.setVelocityForItem(item, velocity);
    animator.setProposedCenterForItem(item, center);
    return true;
}
