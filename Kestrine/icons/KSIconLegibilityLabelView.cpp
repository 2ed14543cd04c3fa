/*
 * Shows a label by stacking two image views, the shadow below and the label above. An update
 * checks out the shared label and shadow images when the parameters differ, records the settings,
 * and then rebuilds what both views show. The images stay checked out until other parameters
 * replace them or the view is destroyed.
 */
#include "icons/KSIconLegibilityLabelView.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "icons/KSIconLabelImage.h"
#include "icons/KSIconLabelLegibilityImage.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLegibilitySettings.h"

namespace {

constexpr std::int64_t kLightStyle = 2;

// The label's coverage filled with `color`.
std::shared_ptr<TKImage> tinted(const TKImage& label, const TKColor& color) {
    // The bitmap is not opaque, so whatever the mask keeps out stays transparent. It takes the
    // label's own size and scale to match it pixel for pixel.
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(label.size(), label.scale(),
                                                                                  TKBitmapColorModel::RGB, false);
    if (!context) return nullptr;
    const Rect bounds = Rect::make(0, 0, label.size().width, label.size().height);
    // The clip has to be in place before the fill, or the colour would cover the whole rectangle.
    context->clipToMask(bounds, label);
    context->setFillColor(color);
    context->fillRect(bounds);
    return context->makeImage();
}

} // namespace

KSIconLegibilityLabelView::KSIconLegibilityLabelView(const std::shared_ptr<const TKLegibilitySettings>& settings)
    : _settings(settings), _shadowView(std::make_shared<TKImageView>()), _labelView(std::make_shared<TKImageView>()) {}

// Gives back the two images this view still has checked out, pairing the checkouts made in the
// update.
KSIconLegibilityLabelView::~KSIconLegibilityLabelView() {
    KSIconLabelImage::checkinLabelImage(_labelImage);
    KSIconLabelLegibilityImage::checkinLegibilityImage(_legibilityImage);
}

std::shared_ptr<TKImage> KSIconLegibilityLabelView::image() const { return _labelView->image(); }
std::shared_ptr<TKImage> KSIconLegibilityLabelView::shadowImage() const { return _shadowView->image(); }

void KSIconLegibilityLabelView::_installImageViewsIfNeeded() {
    // Not in the constructor: a view can take subviews only once it is owned.
    if (_labelView->superview()) return;
    // The shadow goes in first so that the label is drawn over it.
    addSubview(_shadowView);
    addSubview(_labelView);
}

void KSIconLegibilityLabelView::updateIconLabelWithSettingsImageParameters(
    const std::shared_ptr<const TKLegibilitySettings>& settings, const KSIconLabelImageParametersKey& parameters) {
    if (!parameters) return;
    _installImageViewsIfNeeded();
    // Equal parameters keep the images already held; only the settings and the tint are then
    // refreshed.
    if (!_imageParameters || !_imageParameters->isEqual(*parameters)) {
        // Both new images are taken before the old ones are given back, so the old ones stay
        // checked out until their replacements are in hand.
        auto label = KSIconLabelImage::checkoutLabelImageForParameters(parameters);
        auto shadow = KSIconLabelLegibilityImage::checkoutLegibilityImageWithLabelImageParameters(label, parameters);
        KSIconLabelImage::checkinLabelImage(_labelImage);
        KSIconLabelLegibilityImage::checkinLegibilityImage(_legibilityImage);
        _labelImage = label;
        _legibilityImage = shadow;
        _imageParameters = parameters->copy();
    }
    _settings = settings;
    // Emoji over a light wallpaper keep their own colours.
    _usesColorFilters = !(parameters->containsEmoji() && settings && settings->style() == kLightStyle);
    _apply();
}

void KSIconLegibilityLabelView::_apply() {
    const auto label = _labelImage ? _labelImage->image() : nullptr;
    const auto shadow = _legibilityImage ? _legibilityImage->image() : nullptr;
    auto shown = label;
    if (label && _usesColorFilters) {
        const auto primary = _settings ? _settings->primaryColor() : nullptr;
        shown = tinted(*label, primary ? *primary : *TKColor::whiteColor());
    }
    _labelView->setImage(shown);
    _shadowView->setImage(shadow);
    // Measured on the untinted label, so the layout is the same with or without a tint.
    const Size size = label ? label->size() : Size{};
    const Size shadowSize = shadow ? shadow->size() : size;
    setBounds(Rect::make(0, 0, size.width, size.height));
    _labelView->setFrame(Rect::make(0, 0, size.width, size.height));
    // Centres the shadow on the label. A 40 by 12 label with a 46 by 18 shadow gives an origin of
    // (40 - 46) / 2 = -3 and (12 - 18) / 2 = -3, so the shadow sticks out 3 on every side.
    _shadowView->setFrame(Rect::make((size.width - shadowSize.width) / 2, (size.height - shadowSize.height) / 2,
                                     shadowSize.width, shadowSize.height));
}
