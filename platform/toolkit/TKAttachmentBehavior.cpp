#include "toolkit/TKAttachmentBehavior.h"

#include "toolkit/TKDynamicAnimator.h"
#include "toolkit/TKDynamicItem.h"

#include <cmath>
#include <numbers>

Point TKAttachmentBehavior::_restPointFor(const Point& point) const {
    const double dx = point.x - _anchorPoint.x;
    const double dy = point.y - _anchorPoint.y;
    const double distance = std::hypot(dx, dy);
    if (distance <= 0 || _length <= 0) {
        return {_anchorPoint.x, _anchorPoint.y};
    }
    return {_anchorPoint.x + dx / distance * _length, _anchorPoint.y + dy / distance * _length};
}

void TKAttachmentBehavior::_applyForInterval(TKDynamicAnimator& animator, double interval) {
    if (!_item || _frequency <= 0) {
        return;
    }
    const Point center = _item->center();
    const Point point{center.x + _offset.x, center.y + _offset.y};
    const Point rest = _restPointFor(point);
    const double omega = 2 * std::numbers::pi * _frequency;
    const Point velocity = animator.velocityForItem(*_item);
    const Point acceleration{-omega * omega * (point.x - rest.x) - 2 * _damping * omega * velocity.x,
                             -omega * omega * (point.y - rest.y) - 2 * _damping * omega * velocity.y};
    animator.setVelocityForItem(*_item,
                                {velocity.x + acceleration.x * interval, velocity.y + acceleration.y * interval});
}

void TKAttachmentBehavior::_resolveAfterMove(TKDynamicAnimator& animator) {
    if (!_item || _frequency > 0) {
        return;
    }
    const Point proposed = animator.proposedCenterForItem(*_item);
    const Point rest = _restPointFor({proposed.x + _offset.x, proposed.y + _offset.y});
    animator.setProposedCenterForItem(*_item, {rest.x - _offset.x, rest.y - _offset.y});
    animator.setVelocityForItem(*_item, {0, 0});
}
