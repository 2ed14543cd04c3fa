#include "icons/KSBuiltInIconArtwork.h"

#include "graphics/TKBezierPath.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "icons/KSIconImageFormat.h"

#include <array>

namespace {

// The side of each format's visible square, in points.
constexpr std::array<double, KSIconImageFormatCount> kVisibleSides = {
    44, 56, 62, 30, 38, 48, 54, 70, 64, 46, 80, 88, 22, 26, 92, 124, 176,
};

// The generic icon's corners, as a part of its side.
constexpr double kCornerRadiusRatio = 0.22;

double visibleSide(int format) {
    return KSIconImageFormatIsValid(format) ? kVisibleSides[static_cast<std::size_t>(format)] : 0;
}

} // namespace

Size KSBuiltInIconArtwork::imageSizeForFormatScale(int format, double) const {
    const double side = visibleSide(format);
    if (side == 0) {
        return {};
    }
    return {side + 2 * kMarginWidth, side + 2 * kMarginWidth};
}

Rect KSBuiltInIconArtwork::visibleImageBoundsForFormatScale(int format, double) const {
    const double side = visibleSide(format);
    if (side == 0) {
        return {};
    }
    return Rect::make(kMarginWidth, kMarginWidth, side, side);
}

std::shared_ptr<TKImage> KSBuiltInIconArtwork::defaultIconForFormatScale(int format, double scale) const {
    const Size size = imageSizeForFormatScale(format, scale);
    if (size.width == 0) {
        return nullptr;
    }
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        size, scale, TKBitmapColorModel::RGB, false);
    if (!context) {
        return nullptr;
    }
    const Rect visible = visibleImageBoundsForFormatScale(format, scale);
    TKGraphicsPushContext(context);
    context->setFillColor(TKColor(0.82, 1));
    TKBezierPath::bezierPathWithRoundedRectCornerRadius(visible, visible.width() * kCornerRadiusRatio)
        ->fill();
    TKGraphicsPopContext();
    return context->makeImage();
}
