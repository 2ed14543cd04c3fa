/*
 * Measures images and makes new ones from them: thumbnails, squares, stretchable images and colour
 * fills. Sizes are in points except for the pixel size and the thumbnail limit. The functions that
 * draw push an image context, take the result from it and then pop it, so a return added between
 * begin and end would leave the context on the stack.
 */
#include "base/KSImageHelpers.h"

#include "base/KSScreenScale.h"

#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"

#include <algorithm>
#include <cmath>

bool kss_hasAlpha(const std::shared_ptr<const TKImage>& image) {
    return image && image->pixelBuffer() && image->alphaInfo() != TKImageAlphaInfo::None;
}

Size ks_pixelSize(const std::shared_ptr<const TKImage>& image) {
    if (!image || !image->pixelBuffer()) {
        return Size{0, 0};
    }
    return Size{static_cast<double>(image->pixelWidth()), static_cast<double>(image->pixelHeight())};
}

std::shared_ptr<TKImage> ksg_thumbnailFitToSize(const std::shared_ptr<const TKImage>& image, const Size& size) {
    if (!image) {
        return nullptr;
    }
    const double scale = KSScreenScale();
    // The limit is in pixels and the fraction is dropped: 60 by 40 points at scale 2 gives 120.
    const int maxPixelSize = static_cast<int>(std::max(size.width, size.height) * scale);
    std::shared_ptr<TKImage> thumbnail;
    if (const auto jpeg = image->jpegData(1.0)) {
        thumbnail = TKImage::thumbnailWithDataMaxPixelSize(*jpeg, maxPixelSize);
    }
    if (!thumbnail) {
        thumbnail = image->thumbnailWithMaxPixelSize(maxPixelSize);
    }
    if (!thumbnail) {
        return nullptr;
    }
    // The alpha info comes from the thumbnail, not the source, because JPEG stores no alpha and a
    // thumbnail made that way may differ from its source.
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(thumbnail->pixelBuffer(), scale,
                                                                  image->imageOrientation(), thumbnail->alphaInfo());
}

std::shared_ptr<TKImage> ksg_squareImage(const std::shared_ptr<TKImage>& image) {
    if (!image) {
        return nullptr;
    }
    const Size size = image->size();
    if (size.width == size.height) {
        // A square image comes back as the same object, not a copy.
        return image;
    }
    const double side = std::min(size.width, size.height);
    TKGraphicsBeginImageContextWithOptions(Size{side, side}, false, image->scale());
    // Drawn from the origin, a 30 by 20 image loses its right 10 points in the 20 by 20 context.
    image->drawAtPoint(Point{0, 0});
    auto square = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return square;
}

std::shared_ptr<TKImage> KSCenterStretchableImage(const std::shared_ptr<const TKImage>& image) {
    if (!image) {
        return nullptr;
    }
    // An image under a point on a side (one pixel at scale 2) would get
    // negative caps there; it stretches whole instead.
    auto cap = [](double side) {
        // A side of 5 gives caps of 2 and a middle of 1; a side of 4 gives caps of 1 and a middle
        // of 2.
        return std::max(0.0f, std::floor((static_cast<float>(side) - 1.0f) / 2.0f));
    };
    const Size size = image->size();
    const float vertical = cap(size.height);
    const float horizontal = cap(size.width);
    return image->resizableImageWithCapInsets({vertical, horizontal, vertical, horizontal});
}

std::shared_ptr<TKImage> KSImageFilledWithColor(const std::shared_ptr<const TKImage>& image, const TKColor& color) {
    if (!image) {
        return nullptr;
    }
    const Size size = image->size();
    TKGraphicsBeginImageContextWithOptions(size, false, image->scale());
    const auto context = TKGraphicsGetCurrentContext();
    const Rect rect = Rect::make(0, 0, size.width, size.height);
    // The clip must be set before the fill, or the whole rectangle would be coloured.
    context->clipToMask(rect, *image);
    context->setFillColor(color);
    context->fillRect(rect);
    auto result = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return result;
}
