/*
 * Draws a chevron of fixed size as a stroked path of two segments. Changing the colour only stores
 * it and asks for a redraw; drawRect picks up the stored colour when it next runs.
 */
#include "scenes/KSChevronView.h"

#include "graphics/TKBezierPath.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"

namespace {

constexpr double kLineWidth = 4;

} // namespace

KSChevronView::KSChevronView(std::shared_ptr<const TKColor> color)
    : TKView(Rect::make(0, 0, kWidth, kHeight)), _color(std::move(color)) {
    setBackgroundColor(nullptr);
}

void KSChevronView::setColor(std::shared_ptr<const TKColor> color) {
    // Compares pointers, not colour values: an equal colour in another object still causes a
    // redraw.
    if (color == _color) {
        return;
    }
    _color = std::move(color);
    setNeedsDisplay();
}

// The proposed size plays no part.
Size KSChevronView::sizeThatFits(const Size&) const { return Size{kWidth, kHeight}; }

void KSChevronView::drawRect(const Rect&) {
    const auto context = TKGraphicsGetCurrentContext();
    // Without a colour nothing is stroked.
    if (!context || !_color) {
        return;
    }
    // A flat V pointing down, inset by half the line so the caps stay inside.
    const Rect bounds = this->bounds();
    // With bounds of 36 by 11 at the origin the inset is 2, and the path runs (2, 2), (18, 9),
    // (34, 2).
    const double inset = kLineWidth / 2;
    auto path = TKBezierPath::bezierPath();
    path->moveToPoint({bounds.origin.x + inset, bounds.origin.y + inset});
    path->addLineToPoint({bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height - inset});
    path->addLineToPoint({bounds.origin.x + bounds.size.width - inset, bounds.origin.y + inset});
    context->setStrokeColor(*_color);
    context->setLineWidth(kLineWidth);
    context->beginPath();
    context->addPath(*path);
    context->strokePath();
}
