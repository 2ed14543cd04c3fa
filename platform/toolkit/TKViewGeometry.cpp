/*
 * Derives a layer's frame from its bounds, anchor point, position and transform, and works back
 * from a wanted frame to bounds and position. Both directions go through the one mapping to the
 * superlayer's space, so they agree on where the bounds land.
 */
#include "toolkit/TKViewGeometry.h"

#include <cmath>

Rect TKViewGeometry::frame() const {
    return transformToSuperview().applyToRect(bounds);
}

void TKViewGeometry::setFrame(const Rect& frame) {
    const Rect standard = frame.standardized();
    // The linear part of an axis-keeping transform is a scale, possibly with
    // the axes swapped; undoing it on the frame's size gives the bounds' size.
    const AffineTransform linear = transform.affine();
    if (linear.b == 0 && linear.c == 0 && linear.a != 0 && linear.d != 0) {
        // With a scale of 2, a 100 by 50 frame gives 50 by 25 bounds.
        bounds.size = {standard.width() / std::fabs(linear.a), standard.height() / std::fabs(linear.d)};
    } else if (linear.a == 0 && linear.d == 0 && linear.b != 0 && linear.c != 0) {
        bounds.size = {standard.height() / std::fabs(linear.b), standard.width() / std::fabs(linear.c)};
    }
    // Read after the size has changed, because resizing about an off-centre anchor also shifts the
    // middle.
    const Rect current = this->frame();
    position.x += standard.midX() - current.midX();
    position.y += standard.midY() - current.midY();
}

Point TKViewGeometry::anchorPointInBounds() const {
    return {bounds.origin.x + anchorPoint.x * bounds.size.width,
            bounds.origin.y + anchorPoint.y * bounds.size.height};
}

AffineTransform TKViewGeometry::transformToSuperview() const {
    const Point anchor = anchorPointInBounds();
    return AffineTransform::makeTranslation(-anchor.x, -anchor.y)
        .concat(transform.affine())
        .concat(AffineTransform::makeTranslation(position.x, position.y));
}
