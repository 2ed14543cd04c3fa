#include "toolkit/TKViewGeometry.h"

#include <cmath>

namespace {

// The bounds' centre: the point of the bounds that sits at `center` in the superview.
Point boundsMiddle(const Rect& bounds) {
    return {bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2};
}

} // namespace

Rect TKViewGeometry::frame() const {
    return transformToSuperview().applyToRect(bounds);
}

void TKViewGeometry::setFrame(const Rect& frame) {
    const Rect standard = frame.standardized();
    center = {standard.midX(), standard.midY()};
    // The linear part of an axis-keeping transform is a scale, possibly with
    // the axes swapped; undoing it on the frame's size gives the bounds' size.
    if (transform.b == 0 && transform.c == 0 && transform.a != 0 && transform.d != 0) {
        bounds.size = {standard.width() / std::fabs(transform.a), standard.height() / std::fabs(transform.d)};
    } else if (transform.a == 0 && transform.d == 0 && transform.b != 0 && transform.c != 0) {
        bounds.size = {standard.height() / std::fabs(transform.b), standard.width() / std::fabs(transform.c)};
    }
}

AffineTransform TKViewGeometry::transformToSuperview() const {
    const Point middle = boundsMiddle(bounds);
    return AffineTransform::makeTranslation(-middle.x, -middle.y)
        .concat(transform)
        .concat(AffineTransform::makeTranslation(center.x, center.y));
}
