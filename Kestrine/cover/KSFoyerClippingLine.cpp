/*
 * Wraps a translucent white child view whose opacity is read and set through the outer view.
 */
#include "cover/KSFoyerClippingLine.h"

#include "graphics/TKColor.h"

namespace {

constexpr double kLineWhiteAlpha = 0.25;

} // namespace

KSFoyerClippingLine::KSFoyerClippingLine(const Rect& frame)
    : TKView(frame), _realLine(std::make_shared<TKView>(frame)) {
    _realLine->setBackgroundColor(TKColor::withWhiteAlpha(1, kLineWhiteAlpha));
    _realLine->setAlpha(0);
    _realLine->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
}

std::shared_ptr<KSFoyerClippingLine> KSFoyerClippingLine::withFrame(const Rect& frame) {
    auto line = std::make_shared<KSFoyerClippingLine>(frame);
    // The constructor creates the child but doesn't attach it, so a line made without this factory
    // would show nothing when its alpha is raised.
    line->addSubview(line->_realLine);
    return line;
}

double KSFoyerClippingLine::lineAlpha() const { return _realLine->alpha(); }

void KSFoyerClippingLine::setLineAlpha(double alpha) { _realLine->setAlpha(alpha); }
