#include "hardware/KSShapeView.h"

#include "graphics/TKBezierPath.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"

#include <utility>

KSShapeView::KSShapeView(const Rect& frame) : TKView(frame) {
    setBackgroundColor(TKColor::clearColor());
    setUserInteractionEnabled(false);
}

void KSShapeView::setPath(std::shared_ptr<const TKBezierPath> path) {
    _path = std::move(path);
    setNeedsDisplay();
}

void KSShapeView::setFillColor(std::shared_ptr<const TKColor> color) {
    _fillColor = std::move(color);
    setNeedsDisplay();
}

void KSShapeView::setFillRule(std::int64_t rule) {
    _fillRule = rule;
    setNeedsDisplay();
}

void KSShapeView::drawRect(const Rect&) {
    const auto context = TKGraphicsGetCurrentContext();
    if (!context || !_path || !_fillColor) {
        return;
    }
    context->saveGState();
    context->setFillColor(*_fillColor);
    context->beginPath();
    context->addPath(*_path);
    context->fillPath(_fillRule == kEvenOddFillRule ? TKPathFillRule::EvenOdd : TKPathFillRule::NonZero);
    context->restoreGState();
}
