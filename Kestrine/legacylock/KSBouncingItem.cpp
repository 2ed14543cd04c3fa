/*
 * Reports each move of the center as a scaled distance from the middle of the bounds.
 */
#include "legacylock/KSBouncingItem.h"

void KSBouncingItem::setCenter(const Point& center) {
    _center = center;
    if (_translateBlock) {
        // With midY 284, center y 184 and multiplier 0.5 the block gets 50; below the middle the
        // offset is negative.
        _translateBlock((_bounds.midY() - center.y) * _multiplier);
    }
}

void KSBouncingItem::setBounds(const Rect& bounds) {
    _bounds = bounds;
    _center = {bounds.midX(), bounds.midY()};
}
