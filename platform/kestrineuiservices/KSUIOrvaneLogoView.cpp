#include "kestrineuiservices/KSUIOrvaneLogoView.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"

namespace {

// The mark: a disc with a smaller one cut out of its upper right.
constexpr double kBiteDiameter = 0.45 * KSUIOrvaneLogoView::kMarkDiameter;

} // namespace

KSUIOrvaneLogoView::KSUIOrvaneLogoView(const Rect& frame, bool white) : TKView(frame), _white(white) {
    setUserInteractionEnabled(false);
}

void KSUIOrvaneLogoView::drawRect(const Rect&) {
    const auto context = TKGraphicsGetCurrentContext();
    if (!context)
        return;
    const auto mark = _white ? TKColor::whiteColor() : TKColor::blackColor();
    const auto ground = _white ? TKColor::blackColor() : TKColor::whiteColor();
    const Rect b = bounds();
    context->setFillColor(*ground);
    context->fillRect(b);
    const double d = kMarkDiameter;
    const Point origin{b.origin.x + (b.size.width - d) / 2, b.origin.y + (b.size.height - d) / 2};
    context->setFillColor(*mark);
    context->addEllipseInRect(Rect{origin, {d, d}});
    context->fillPath();
    context->setFillColor(*ground);
    context->addEllipseInRect(Rect{{origin.x + d - kBiteDiameter * 0.8, origin.y - kBiteDiameter * 0.2},
                                   {kBiteDiameter, kBiteDiameter}});
    context->fillPath();
}
