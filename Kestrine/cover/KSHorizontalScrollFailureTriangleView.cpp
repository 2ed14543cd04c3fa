/*
 * Draws one right triangle that fills half of its own frame. The frame is worked out from the
 * recognizer's effective angle before the base view is constructed, so that angle must be fixed by
 * then. Afterwards the recognizer is not needed: drawing uses only the bounds, the style and the
 * direction.
 */
#include "cover/KSHorizontalScrollFailureTriangleView.h"

#include "cover/KSHorizontalScrollFailureRecognizer.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"

#include <cmath>
#include <numbers>

namespace {

// For a view 400 wide, a start at (100, 300), an offset of 30 and an angle of 45 degrees, the
// right-hand top wedge has d = 300 and e = 300, so its frame starts at (100, -30). The bottom one
// starts at (100, 330).
Rect wedgeFrame(KSHorizontalScrollFailureTriangleView::Style style, const KSHorizontalScrollFailureRecognizer& recognizer,
                const Point& point, double maxVerticalOffset, const std::shared_ptr<TKView>& view,
                bool pointingRight) {
    const double width = view ? view->bounds().size.width : 0;
    const double d = pointingRight ? width - point.x : point.x;
    const double angle = style == KSHorizontalScrollFailureTriangleView::Top ? recognizer.effectiveTopAngle()
                                                                             : recognizer.effectiveBottomAngle();
    const double e = d * std::tan(angle * std::numbers::pi / 180);
    const double x = pointingRight ? point.x : point.x - d;
    const double y = style == KSHorizontalScrollFailureTriangleView::Top ? point.y - maxVerticalOffset - e
                                                                         : point.y + maxVerticalOffset;
    return Rect::make(x, y, d, e);
}

} // namespace

KSHorizontalScrollFailureTriangleView::KSHorizontalScrollFailureTriangleView(
    Style style, const KSHorizontalScrollFailureRecognizer& recognizer, const Point& point, double maxVerticalOffset,
    const std::shared_ptr<TKView>& view, bool pointingRight)
    : TKView(wedgeFrame(style, recognizer, point, maxVerticalOffset, view, pointingRight)), _style(style),
      _pointingRight(pointingRight) {
    // The half of the frame outside the triangle must let the content below show through.
    setBackgroundColor(TKColor::clearColor());
}

void KSHorizontalScrollFailureTriangleView::drawRect(const Rect&) {
    const auto context = TKGraphicsGetCurrentContext();
    if (!context) {
        return;
    }
    const double d = bounds().size.width;
    const double e = bounds().size.height;
    // The right angle sits on the band's edge, at the side pointed to.
    Point corners[3];
    // Corner 0 is the tip above or below the start point, on the band's edge. For the top wedge
    // pointing right with d = e = 300 the corners are (0, 300), (300, 300) and (300, 0), as y
    // grows downwards.
    if (_style == Top) {
        corners[0] = _pointingRight ? Point{0, e} : Point{d, e};
        corners[1] = _pointingRight ? Point{d, e} : Point{0, e};
        corners[2] = _pointingRight ? Point{d, 0} : Point{0, 0};
    } else {
        corners[0] = _pointingRight ? Point{0, 0} : Point{d, 0};
        corners[1] = _pointingRight ? Point{d, e} : Point{0, e};
        corners[2] = _pointingRight ? Point{d, 0} : Point{0, 0};
    }
    context->setFillColor(*TKColor::withRedGreenBlueAlpha(1, 1, 0, 1));
    context->beginPath();
    context->moveToPoint(corners[0]);
    context->addLineToPoint(corners[1]);
    context->addLineToPoint(corners[2]);
    context->closePath();
    context->fillPath();
}
