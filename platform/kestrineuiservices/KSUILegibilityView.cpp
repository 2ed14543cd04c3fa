#include "kestrineuiservices/KSUILegibilityView.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "toolkit/TKLegibilitySettings.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::int64_t kDarkContentStyle = 2;

} // namespace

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
    const bool darkContent = _legibilitySettings && _legibilitySettings->style() == kDarkContentStyle;
    const auto shadow = (darkContent ? TKColor::whiteColor() : TKColor::blackColor())
                            ->colorWithAlphaComponent(std::clamp(_strength, 0.0, 1.0));
    context->saveGState();
    context->clipToMask(bounds(), *_image);
    context->setFillColor(*shadow);
    context->fillRect(bounds());
    context->restoreGState();
}
