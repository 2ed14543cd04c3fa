/*
 * Makes a blurred silhouette of an image in the settings' shadow colour and shows it behind that
 * image. The factory builds the view and attaches its two image views, and both ways of setting an
 * image end in setImageShadowImage, which alone fills them. The images live only in those image
 * views, so the getters read them back from there. A flag records whether the shadow was made here
 * or handed in, and so whether new settings rebuild it.
 */
#include "toolkit/TKLegibilityView.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKPixelFilters.h"

#include <algorithm>
#include <utility>

std::shared_ptr<TKImage> TKLegibilityShadowImage(const TKImage& image, const TKLegibilitySettings& settings,
                                                 double strength) {
    const Size size = image.size();
    const double outset = kLegibilityShadowOutset;
    const double scale = image.scale();
    const auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        {size.width + 2 * outset, size.height + 2 * outset}, scale, TKBitmapColorModel::RGB, false);
    if (!context) return nullptr;
    // The mask must be set before the fill: the fill covers the whole canvas, and only the image's
    // shape lets the colour through. A 20 x 10 image gets a 26 x 16 canvas and is masked in at (3,
    // 3).
    context->clipToMask(Rect::make(outset, outset, size.width, size.height), image);
    context->setFillColor(*settings.shadowColor()->colorWithAlphaComponent(std::clamp(strength, 0.0, 1.0)));
    context->fillRect(Rect::make(0, 0, size.width + 2 * outset, size.height + 2 * outset));
    // The blur comes after the fill so that the shape spreads into the empty margin. Its deviation
    // is in pixels, hence the scale: 3 / 2 * 2 = 3 pixels at scale 2.
    TKPixelBuffer pixels(context->pixelBuffer());
    // Most of the blur lies within two standard deviations: within the outset.
    TKPixelFilters::gaussianBlur(pixels, outset / 2 * scale, TKPixelFilters::Edges::Transparent);
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(std::make_shared<const TKPixelBuffer>(std::move(pixels)),
                                                                  scale, TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::PremultipliedFirst);
}

TKLegibilityView::TKLegibilityView(std::shared_ptr<const TKLegibilitySettings> settings, double strength)
    : TKView(Rect{}), _settings(std::move(settings)), _strength(strength),
      _shadowImageView(std::make_shared<TKImageView>()), _imageView(std::make_shared<TKImageView>()) {
    setUserInteractionEnabled(false);
}

std::shared_ptr<TKLegibilityView>
TKLegibilityView::withSettingsStrengthImageShadowImage(std::shared_ptr<const TKLegibilitySettings> settings,
                                                       double strength, std::shared_ptr<TKImage> image,
                                                       std::shared_ptr<TKImage> shadowImage) {
    auto view = std::make_shared<TKLegibilityView>(std::move(settings), strength);
    // The shadow goes in first so that the image, added after it, lies on top.
    view->addSubview(view->_shadowImageView);
    view->addSubview(view->_imageView);
    view->setImageShadowImage(std::move(image), std::move(shadowImage));
    return view;
}

const std::shared_ptr<TKImage>& TKLegibilityView::image() const { return _imageView->image(); }

const std::shared_ptr<TKImage>& TKLegibilityView::shadowImage() const { return _shadowImageView->image(); }

void TKLegibilityView::setImageShadowImage(std::shared_ptr<TKImage> image, std::shared_ptr<TKImage> shadowImage) {
    _imageView->setImage(std::move(image));
    _shadowImageView->setImage(std::move(shadowImage));
    _shadowImageView->setHidden(!_shadowImageView->image());
    // A shadow passed in belongs to the caller and must survive a change of settings;
    // setImageWithItsShadow turns the flag back on after this call.
    _makesItsShadow = false;
    setNeedsLayout();
}

void TKLegibilityView::setImageWithItsShadow(std::shared_ptr<TKImage> image) {
    // The shadow has to be made before the image is moved away below.
    auto shadow = image && _settings && _strength > 0 ? TKLegibilityShadowImage(*image, *_settings, _strength)
                                                      : nullptr;
    setImageShadowImage(std::move(image), std::move(shadow));
    // Set even when no shadow could be made, so that a view without settings gains its shadow once
    // updateForChangedSettings brings some.
    _makesItsShadow = true;
}

void TKLegibilityView::updateForChangedSettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    _settings = std::move(settings);
    if (_makesItsShadow)
        setImageWithItsShadow(image());
}

Size TKLegibilityView::sizeThatFits(const Size& size) const { return _imageView->sizeThatFits(size); }

void TKLegibilityView::layoutSubviews() {
    const Rect area = bounds();
    _imageView->setFrame(area);
    const Size shadow = _shadowImageView->sizeThatFits(area.size);
    // A 26 x 16 shadow in 20 x 10 bounds starts at 10 - 13 = -3 and 5 - 8 = -3, spilling 3 points
    // over each side.
    _shadowImageView->setFrame(Rect::make(area.midX() - shadow.width / 2, area.midY() - shadow.height / 2,
                                          shadow.width, shadow.height));
}
