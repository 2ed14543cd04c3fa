#include "kestrineuiservices/KSUILegibilityView.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "toolkit/TKLegibilitySettings.h"

#include <algorithm>
#include <utility>

KSUILegibilityView::KSUILegibilityView(std::shared_ptr<const TKLegibilitySettings> settings, double strength,
                                       std::shared_ptr<TKImage> image)
    : TKView(Rect{}), _legibilitySettings(std::move(settings)), _strength(strength), _image(std::move(image)) {
    setUserInteractionEnabled(false);
}

void KSUILegibilityView::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    _legibilitySettings = std::move(settings);
    setNeedsDisplay();
}

void KSUILegibilityView::setStrength(double strength) {
    _strength = strength;
    setNeedsDisplay();
}

void KSUILegibilityView::setImage(std::shared_ptr<TKImage> image) {
    _image = std::move(image);
    setNeedsDisplay();
}

void KSUILegibilityView::drawRect(const Rect&) {
    const auto context = TKGraphicsGetCurrentContext();
    if (!context || !_image)
        return;
    const auto base = _legibilitySettings ? _legibilitySettings->shadowColor() : TKColor::blackColor();
    const auto shadow = base->colorWithAlphaComponent(std::clamp(_strength, 0.0, 1.0));
    context->saveGState();
    context->clipToMask(bounds(), *_image);
    context->setFillColor(*shadow);
    context->fillRect(bounds());
    context->restoreGState();
}
