#include "kestrineuiservices/KSUIChevronView.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"

namespace {

constexpr Size kChevronSize{36, 12};

} // namespace

KSUIChevronView::KSUIChevronView(std::shared_ptr<const TKColor> color)
    : KSUIVibrantView(Rect{{0, 0}, kChevronSize}, true), _color(std::move(color)) {}

void KSUIChevronView::setColor(std::shared_ptr<const TKColor> color) {
    _color = std::move(color);
    setNeedsDisplay();
}

Size KSUIChevronView::sizeThatFits(const Size&) const { return kChevronSize; }

void KSUIChevronView::drawRect(const Rect&) {
    const auto context = TKGraphicsGetCurrentContext();
    if (!context || !_color) return;
    const Rect area = bounds().insetBy(kLineWidth / 2, kLineWidth / 2);
    context->setStrokeColor(*_color);
    context->setLineWidth(kLineWidth);
    context->setLineCap(TKLineCap::Round);
    context->moveToPoint(Point{area.minX(), area.minY()});
    context->addLineToPoint(Point{area.minX() + area.size.width / 2, area.maxY()});
    context->addLineToPoint(Point{area.maxX(), area.minY()});
    context->strokePath();
}
