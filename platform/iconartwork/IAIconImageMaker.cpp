/*
 * Draws icons into bitmap contexts of their own and keeps nothing between calls. The public
 * methods share one path: contextOfSize() makes the context at the variant's scale, and
 * drawnImage() makes it current, runs the drawing and takes the image. For a glyph, one hash of
 * the identifier decides both colour and symbol. Artwork from a glyph or a file can then go
 * through iconForImageVariantOptions() to get its rounded corners.
 */
#include "iconartwork/IAIconImageMaker.h"

#include "graphics/TKBezierPath.h"
#include "graphics/TKColor.h"
#include "graphics/TKGradient.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "iconartwork/IAIconVariant.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace {

constexpr double kGenericGrey = 0.82;

// The glyph's symbol spans this part of the artwork's side.
constexpr double kSymbolRatio = 0.46;

// Not opaque, so that what a drawing leaves untouched, such as the margin and the cut corners,
// stays transparent.
std::shared_ptr<TKGraphicsContext> contextOfSize(const Size& size, double scale) {
    return TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(size, scale, TKBitmapColorModel::RGB,
                                                                         false);
}

// Draws with `context` current and answers what was drawn.
std::shared_ptr<TKImage> drawnImage(const std::shared_ptr<TKGraphicsContext>& context,
                                    const std::function<void(TKGraphicsContext&)>& drawing) {
    if (!context) {
        return nullptr;
    }
    // The paths' fill() and addClip() take no context and work on the current one, so drawing has
    // to happen between this push and its matching pop.
    TKGraphicsPushContext(context);
    drawing(*context);
    TKGraphicsPopContext();
    return context->makeImage();
}

// The rect that `size` fills `bounds` with, keeping its aspect, centred.
Rect aspectFillRect(const Size& size, const Rect& bounds) {
    // A size without area would divide by zero below.
    if (size.width <= 0 || size.height <= 0) {
        return bounds;
    }
    // The larger factor covers both sides. A 200 by 100 image in a 60 by 60 square has factors 0.3
    // and 0.6; 0.6 makes it 120 by 60, running 30 over at the left and right.
    const double factor = std::max(bounds.width() / size.width, bounds.height() / size.height);
    const Size filled{size.width * factor, size.height * factor};
    return Rect::make(bounds.midX() - filled.width / 2, bounds.midY() - filled.height / 2, filled.width,
                      filled.height);
}

// FNV-1a with a final mix, so that names differing in their last
// character (as a series of names does) still get far-apart bits; the same
// from run to run.
std::uint32_t stableHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // The cast keeps the result the same whether char is signed or not, and the unsigned
        // product wraps by design. Changing a constant here would change the colours and symbols
        // of existing glyphs.
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    hash ^= hash >> 16;
    hash *= 0x85ebca6bu;
    hash ^= hash >> 13;
    hash *= 0xc2b2ae35u;
    return hash ^ (hash >> 16);
}

std::shared_ptr<const TKColor> colorWithHueSaturationBrightness(double hue, double saturation,
                                                                double brightness) {
    const auto channel = [&](double offset) {
        // Hue runs from 0 to 1 and is spread over six sectors. With hue 0, saturation 0.5 and
        // brightness 0.92, red has k = 5, which clamps to 0 and keeps 0.92; green (k = 3) and blue
        // (k = 1) clamp to 1 and drop to 0.46.
        const double k = std::fmod(offset + hue * 6, 6);
        return brightness - brightness * saturation * std::clamp(std::min(k, 4 - k), 0.0, 1.0);
    };
    return TKColor::withRedGreenBlueAlpha(channel(5), channel(3), channel(1), 1);
}

std::shared_ptr<TKBezierPath> polygon(const Point& centre, double radius, int corners, double startAngle) {
    auto path = TKBezierPath::bezierPath();
    for (int i = 0; i < corners; ++i) {
        const double angle = startAngle + 2 * std::numbers::pi * i / corners;
        const Point point{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
        if (i == 0) {
            path->moveToPoint(point);
        } else {
            path->addLineToPoint(point);
        }
    }
    path->closePath();
    return path;
}

// One of the glyph's symbols, filling a square of `side` about `centre`.
std::shared_ptr<TKBezierPath> symbolPath(std::uint32_t choice, const Point& centre, double side) {
    const double r = side / 2;
    const Rect box = Rect::make(centre.x - r, centre.y - r, side, side);
    switch (choice % 6) {
    case 0:
        return TKBezierPath::bezierPathWithOvalInRect(box);
    case 1: {
        auto ring = TKBezierPath::bezierPathWithOvalInRect(box);
        // The inner oval has a radius of 0.55 r. The even-odd rule leaves it empty, where two
        // ovals drawn in the same direction would otherwise fill as one disc.
        ring->appendPath(*TKBezierPath::bezierPathWithOvalInRect(box.insetBy(r * 0.45, r * 0.45)));
        ring->setUsesEvenOddFillRule(true);
        return ring;
    }
    case 2:
        return TKBezierPath::bezierPathWithRoundedRectCornerRadius(box.insetBy(r * 0.1, r * 0.1), r * 0.25);
    case 3:
        // Starting at -pi/2 puts the first corner at centre.y - r. With four corners, the same
        // start makes a square standing on its corner.
        return polygon(centre, r, 3, -std::numbers::pi / 2);
    case 4:
        return polygon(centre, r, 4, -std::numbers::pi / 2);
    default: {
        // Two bars, each a third of the side thick, cross in the middle. The even-odd rule used
        // for the ring would leave a hole where they overlap.
        const double arm = side / 3;
        auto plus = TKBezierPath::bezierPathWithRect(Rect::make(box.minX(), centre.y - arm / 2, side, arm));
        plus->appendPath(
            *TKBezierPath::bezierPathWithRect(Rect::make(centre.x - arm / 2, box.minY(), arm, side)));
        return plus;
    }
    }
}

} // namespace

std::shared_ptr<TKImage> IAIconImageMaker::iconForImageVariantOptions(const TKImage& artwork,
                                                                      const IAIconVariant& variant,
                                                                      std::uint32_t options) {
    // Other option bits are ignored. Unmasked, the image shrinks to the visible square and the
    // target moves to the origin; masked, the target keeps its margin inside the larger image.
    const bool unmasked = (options & IAIconOptionUnmaskedSquare) != 0;
    const Rect visible = variant.visibleBounds();
    const Size size = unmasked ? visible.size : variant.imageSize();
    const Rect target = unmasked ? Rect{{0, 0}, visible.size} : visible;
    return drawnImage(contextOfSize(size, variant.scale()), [&](TKGraphicsContext& context) {
        if (!unmasked) {
            // A clip affects later drawing only, so it comes before the image. Unmasked artwork
            // needs none: the context's own edges cut what the aspect fill leaves over.
            TKBezierPath::bezierPathWithRoundedRectCornerRadius(visible, variant.cornerRadius())->addClip();
        }
        context.drawImageInRect(artwork, aspectFillRect(artwork.size(), target));
    });
}

std::shared_ptr<TKImage> IAIconImageMaker::defaultIconForVariant(const IAIconVariant& variant) {
    return drawnImage(contextOfSize(variant.imageSize(), variant.scale()), [&](TKGraphicsContext& context) {
        context.setFillColor(TKColor(kGenericGrey, 1));
        TKBezierPath::bezierPathWithRoundedRectCornerRadius(variant.visibleBounds(), variant.cornerRadius())
            ->fill();
    });
}

std::shared_ptr<TKImage> IAIconImageMaker::glyphArtworkForIdentifierVariant(std::string_view identifier,
                                                                            const IAIconVariant& variant) {
    const std::uint32_t hash = stableHash(identifier);
    const Size size = variant.visibleBounds().size;
    return drawnImage(contextOfSize(size, variant.scale()), [&](TKGraphicsContext& context) {
        // The remainder gives the hue and the quotient the symbol: hash 1000 gives hue 280/360,
        // then 1000 / 360 = 2, the rounded square. Taking hash % 6 instead would tie each hue to
        // one symbol, as 360 is a multiple of 6.
        const double hue = static_cast<double>(hash % 360) / 360;
        const auto gradient =
            TKGradient::withColorsLocations({colorWithHueSaturationBrightness(hue, 0.5, 0.92),
                                             colorWithHueSaturationBrightness(hue, 0.7, 0.7)});
        context.clipToRect(Rect{{0, 0}, size});
        // Runs from the paler, brighter colour at y = 0 to the darker, stronger one of the same
        // hue at the far edge.
        context.drawLinearGradient(*gradient, {0, 0}, {0, size.height});
        context.setFillColor(TKColor(1, 1));
        symbolPath(hash / 360, {size.width / 2, size.height / 2}, size.width * kSymbolRatio)->fill();
    });
}
