/*
 * Turns a format number and a scale into the measures of an icon. forFormatScale() checks both,
 * and visibleSide() relies on that when it indexes the table. The other measures derive from
 * visibleSide() and are in points, except expectedInputPixelSize(). mask() draws the visible shape
 * from the same bounds and radius.
 */
#include "iconartwork/IAIconVariant.h"

#include "graphics/TKBezierPath.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The side of each format's visible square, in points.
constexpr std::array<double, IAIconVariant::kFormatCount> kVisibleSides = {
    44, 56, 60, 30, 38, 48, 54, 70, 64, 46, 80, 88, 22, 26, 92, 124, 176,
};

// The corners of the visible square, as a part of its side: 13.5 points on a
// 60-point home-screen icon.
constexpr double kCornerRadiusRatio = 0.225;

constexpr double kMinimumScale = 1;
constexpr double kMaximumScale = 3;

} // namespace

std::optional<IAIconVariant> IAIconVariant::forFormatScale(int format, double scale) {
    // As unsigned, a negative format becomes a huge number, so one comparison refuses both -1 and
    // kFormatCount.
    if (static_cast<unsigned>(format) >= static_cast<unsigned>(kFormatCount) || !std::isfinite(scale) ||
        scale <= 0) {
        return std::nullopt;
    }
    // The scale ends as 1, 2 or 3: 2.6 rounds to 3, 0.2 rounds to 0 and is raised to 1, and 5 is
    // cut to 3.
    return IAIconVariant(format, std::clamp(std::round(scale), kMinimumScale, kMaximumScale));
}

double IAIconVariant::visibleSide() const {
    return kVisibleSides[static_cast<std::size_t>(_format)];
}

Size IAIconVariant::imageSize() const {
    const double side = visibleSide() + 2 * kMarginWidth;
    return {side, side};
}

Rect IAIconVariant::visibleBounds() const {
    return Rect::make(kMarginWidth, kMarginWidth, visibleSide(), visibleSide());
}

Size IAIconVariant::expectedInputPixelSize() const {
    // The margin is left out: a 60-point side at scale 3 asks for 180 pixels.
    const double side = visibleSide() * _scale;
    return {side, side};
}

double IAIconVariant::cornerRadius() const {
    return visibleSide() * kCornerRadiusRatio;
}

std::shared_ptr<TKImage> IAIconVariant::mask() const {
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        imageSize(), _scale, TKBitmapColorModel::RGB, false);
    if (!context) {
        return nullptr;
    }
    TKGraphicsPushContext(context);
    // White marks the visible part; the margin and corners stay transparent because the context is
    // not opaque.
    context->setFillColor(TKColor(1, 1));
    TKBezierPath::bezierPathWithRoundedRectCornerRadius(visibleBounds(), cornerRadius())->fill();
    TKGraphicsPopContext();
    return context->makeImage();
}
