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

void KSUIChevronView::setState(long state) {
    if (state != _state) {
        _state = state;
        setNeedsDisplay();
    }
}

Size KSUIChevronView::sizeThatFits(const Size&) const { return kChevronSize; }

void KSUIChevronView::drawRect(const Rect&) {
    const auto context = TKGraphicsGetCurrentContext();
    if (!context || !_color) return;
    const Rect area = bounds().insetBy(kLineWidth / 2, kLineWidth / 2);
    context->setStrokeColor(*_color);
    context->setLineWidth(kLineWidth);
    context->setLineCap(TKLineCap::Round);
    // The middle of the chevron moves from the top (up) through the centre (flat) to the bottom (down).
    const double ends = _state > 0 ? area.minY() : _state < 0 ? area.maxY() : area.midY();
    const double middle = _state > 0 ? area.maxY() : _state < 0 ? area.minY() : area.midY();
    context->moveToPoint(Point{area.minX(), ends});
    context->addLineToPoint(Point{area.minX() + area.size.width / 2, middle});
    context->addLineToPoint(Point{area.maxX(), ends});
    context->strokePath();
}
