/*
 * Computes the frame and alpha of a single banner cell for each update, holding the layouts before
 * and after it so that both ends of a transition can be derived; prepareLayoutWithItemCountWidth
 * has to run before either transition query.
 */
#include "car/KSCorvidNotificationLayout.h"

#include "foundation/InternalInconsistencyException.h"

void KSCorvidNotificationLayout::prepareLayoutWithItemCountWidth(std::size_t items, double width) {
    KS_ASSERT(items <= 1, "only a maximum of 1 item is supported");
    _previousNotificationAttributes = _notificationAttributes;
    _notificationAttributes.reset();
    if (items == 1) {
        _notificationAttributes = KSCorvidNotificationLayoutAttributes{Rect::make(0, 0, width, _notificationHeight), 1};
    }
}

KSCorvidNotificationLayoutAttributes
KSCorvidNotificationLayout::_transitionAttributes(const KSCorvidNotificationLayoutAttributes& attributes,
                                                  double direction) const {
    KSCorvidNotificationLayoutAttributes moved = attributes;
    moved.alpha = 0;
    // Travel is measured on the current banner, even for the one that leaves: with height 60 and
    // spacing 4 a newcomer starts at y = -64 and the banner it replaces ends at 64. Without a
    // successor travel is 0.
    const double travel = _notificationAttributes ? _notificationAttributes->frame.maxY() + _transitionSpacing : 0;
    moved.frame.origin.y += direction * travel;
    return moved;
}

std::optional<KSCorvidNotificationLayoutAttributes>
KSCorvidNotificationLayout::initialLayoutAttributesForAppearingItem() const {
    if (!_notificationAttributes) {
        return std::nullopt;
    }
    return _transitionAttributes(*_notificationAttributes, -1);
}

std::optional<KSCorvidNotificationLayoutAttributes>
KSCorvidNotificationLayout::finalLayoutAttributesForDisappearingItem() const {
    if (!_previousNotificationAttributes) {
        return std::nullopt;
    }
    return _transitionAttributes(*_previousNotificationAttributes, 1);
}
