#include "base/KSBounceBehavior.h"

#include "toolkit/TKAttachmentBehavior.h"
#include "toolkit/TKCollisionBehavior.h"
#include "toolkit/TKDynamicItem.h"
#include "toolkit/TKDynamicItemBehavior.h"
#include "toolkit/TKGravityBehavior.h"
#include "toolkit/TKHapticEngine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kInitialElasticity = 0.4;

} // namespace

KSBounceBehavior::KSBounceBehavior(std::shared_ptr<TKDynamicItem> item, const Rect& targetFrame,
                                   std::weak_ptr<TKEdgeFeedbackBehavior> feedbackBehavior)
    : _item(std::move(item)), _targetFrame(targetFrame),
      _gravityBehavior(std::make_shared<TKGravityBehavior>(ItemList{_item})),
      _collisionBehavior(std::make_shared<TKCollisionBehavior>(ItemList{_item})),
      _itemBehavior(std::make_shared<TKDynamicItemBehavior>(ItemList{_item})),
      _feedbackBehavior(std::move(feedbackBehavior)) {
    _collisionBehavior->setBeganContactHandler(
        [weakFeedback = _feedbackBehavior](TKDynamicItem&, const std::string& identifier) {
            const auto feedback = weakFeedback.lock();
            if (!feedback || identifier != kBottomBoundaryIdentifier) {
                return;
            }
            feedback->userInteractionEnded();
            feedback->positionUpdated(feedback->distance());
        });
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
    if (insets.top == _boundaryInsets.top && insets.left == _boundaryInsets.left &&
        insets.bottom == _boundaryInsets.bottom && insets.right == _boundaryInsets.right) {
        return;
    }
    _boundaryInsets = insets;
    _rebuildBoundaries();
}

void KSBounceBehavior::_rebuildBoundaries() {
    const Rect rect = collisionRect();
    _collisionBehavior->removeAllBoundaries();
    _collisionBehavior->addBoundaryWithIdentifierFromPointToPoint(
        kTopBoundaryIdentifier, {rect.minX(), rect.minY()}, {rect.maxX(), rect.minY()});
    _collisionBehavior->addBoundaryWithIdentifierFromPointToPoint(
        kBottomBoundaryIdentifier, {rect.minX(), rect.maxY()}, {rect.maxX(), rect.maxY()});
}

double KSBounceBehavior::_originY() const {
    const double height = _item->bounds().size.height;
    return _item->center().y - height / 2 - _item->bounds().origin.y;
}

double KSBounceBehavior::_percentRemaining() const {
    const double height = _item->bounds().size.height;
    return height > 0 ? 1 - std::fabs(_originY() / height) : 0;
}

bool KSBounceBehavior::isActive() const {
    const double height = _item->bounds().size.height;
    const bool completed = _originY() < -height;
    return isDragging() && !completed;
}

void KSBounceBehavior::_beginInteraction() {
    if (_draggingBehavior) {
        removeChildBehavior(_draggingBehavior);
        _draggingBehavior.reset();
    }
    _gravityBehavior->setGravityDirection({0, _gravity});
}

void KSBounceBehavior::bounce() {
    _beginInteraction();
    _itemBehavior->addLinearVelocityForItem({0, -_velocity}, *_item);
}

void KSBounceBehavior::initiateInteractionFromPoint(const Point& point) {
    _beginInteraction();
    _draggingBehavior = std::make_shared<TKAttachmentBehavior>(_item, Point{0, 0}, Point{_item->center().x, point.y});
    addChildBehavior(_draggingBehavior);
}

void KSBounceBehavior::updateInteractionWithPoint(const Point& point) {
    if (_draggingBehavior) {
        _draggingBehavior->setAnchorPoint({_draggingBehavior->anchorPoint().x, point.y});
    }
}

double KSBounceBehavior::assistedVelocity(double velocity) const {
    const double remaining = _percentRemaining();
    const double slowest = -(remaining * _minVelocityToAssist);
    const double fastest = -(remaining * _maxVelocityToAssist);
    if (fastest < velocity && velocity < slowest) {
        return velocity - remaining * _maxVelocityAssistance;
    }
    return velocity;
}

void KSBounceBehavior::finishInteractionWithVelocityRemovingGravityAtMidway(const Point& velocity,
                                                                            bool removingGravityAtMidway) {
    if (_draggingBehavior) {
        removeChildBehavior(_draggingBehavior);
        _draggingBehavior.reset();
    }
    const double midwayPosition = -0.5 * _item->bounds().size.height;
    if (removingGravityAtMidway && _originY() < midwayPosition) {
        _gravityBehavior->setMagnitude(0);
        _itemBehavior->addLinearVelocityForItem({0, std::min(velocity.y, kMaximumMidwayPush)}, *_item);
        return;
    }
    _itemBehavior->addLinearVelocityForItem({0, assistedVelocity(velocity.y)}, *_item);
}
