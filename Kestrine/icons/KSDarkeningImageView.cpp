/*
 * Keeps the image as given beside the brightness and draws a darkened bitmap from it when either
 * changes. Since a redraw starts from the base image, darkening doesn't add up over several calls.
 */
#include "icons/KSDarkeningImageView.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

KSDarkeningImageView::KSDarkeningImageView(std::shared_ptr<TKImage> image) : TKImageView(image), _baseImage(image) {}

void KSDarkeningImageView::setImageBrightness(std::shared_ptr<TKImage> image, double brightness) {
    // NaN counts as 0; std::clamp would let it through, and as NaN equals nothing, the test below
    // would never match.
    const double clamped = std::isnan(brightness) ? 0 : std::clamp(brightness, 0.0, 1.0);
    if (image == _baseImage && clamped == _brightness) return;
    _baseImage = image;
    _brightness = clamped;
    if (!image || clamped == 1) {
        // The base class is named in full because this class's own setImage would come back here
        // and take the result as a new base image.
        TKImageView::setImage(std::move(image));
        return;
    }
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(image->size(), image->scale(),
                                                                                  TKBitmapColorModel::RGB, false);
    if (!context) {
        TKImageView::setImage(std::move(image));
        return;
    }
    const Rect bounds = Rect::make(0, 0, image->size().width, image->size().height);
    context->drawImageInRect(*image, bounds);
    // SourceAtop leaves the alpha as it is. At brightness 0.7 black goes on at 0.3, so an opaque
    // channel of 200 becomes 140.
    context->setBlendMode(TKBlendMode::SourceAtop);
    context->setFillColor(TKColor(0, 1 - clamped));
    context->fillRect(bounds);
    auto darkened = context->makeImage();
    // The fresh bitmap doesn't take over the cap insets, so a stretchable image gets them again
    // here.
    if (image->capInsets() != EdgeInsets{}) darkened = darkened->resizableImageWithCapInsets(image->capInsets());
    TKImageView::setImage(std::move(darkened));
}

std::string KSDarkeningImageView::description() const {
    char brightness[32];
    std::snprintf(brightness, sizeof brightness, "%f", _brightness);
    return TKImageView::description() + "{brightness=" + brightness +
           " image=" + (_baseImage ? _baseImage->description() : "(null)") + "}";
}
