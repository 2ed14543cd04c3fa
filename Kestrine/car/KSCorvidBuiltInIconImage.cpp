/*
 * Makes a built-in icon for the car screen in three stages: choose a source picture, bring it to
 * the exact pixel size the icon variant expects, and pass it to the icon maker. Just the car
 * maker's identifier consults the icons the car offers; other identifiers go straight to a canvas
 * image from the resources. The drawing stage is skipped when the source already has the expected
 * pixel size and nothing is to be laid over it. A missing variant, a missing base or a failed
 * drawing ends the work with null.
 */
#include "car/KSCorvidBuiltInIconImage.h"

#include "base/KSResourceImage.h"

#include "graphics/TKBlendMode.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKImageFilling.h"
#include "iconartwork/IAIconImageMaker.h"
#include "iconartwork/IAIconVariant.h"
#include "kestrineservices/KSSCorvidIdentifiers.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kCanvasImagePrefix = "CarDisplayCanvasIcon-";
// The car maker's logo never grows past this over the canvas.
constexpr double kMaximumOverlaySide = 52;
// A picture from the car larger than this is not taken.
constexpr std::size_t kMaximumOEMIconDataSize = 1024 * 1024;

std::shared_ptr<TKImage> canvasImage(std::string_view identifier) {
    return KSResourceImageNamed("Kestrine", std::string(kCanvasImagePrefix) + std::string(identifier));
}

// `base` filling a canvas of `pixels` at `scale` (kept in proportion, centred,
// cut at the edges), `overlay` in the middle at its own size up to the cap.
std::shared_ptr<TKImage> composed(const TKImage& base, const TKImage* overlay, const Size& pixels, double scale) {
    // The context is sized in points, so pixels are divided by the scale: 120 pixels at scale 2
    // give a canvas 60 points wide.
    const Size canvas{pixels.width / scale, pixels.height / scale};
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(canvas, scale,
                                                                                TKBitmapColorModel::RGB, false);
    const Size baseSize = base.size();
    // A base without extent would put a zero under the fill ratios below. Leaving here, before the
    // push, also keeps push and pop paired.
    if (!context || baseSize.width <= 0 || baseSize.height <= 0) {
        return nullptr;
    }
    TKGraphicsPushContext(context);
    // The larger ratio is the one that covers the canvas both ways. A 60 by 30 base on a 60 by 60
    // canvas has the ratios 1 and 2, so it is drawn at 120 by 60 from x = (60 - 120) / 2 = -30,
    // and 30 points fall off at the left and right.
    const double fill = std::max(canvas.width / baseSize.width, canvas.height / baseSize.height);
    const Size filled{baseSize.width * fill, baseSize.height * fill};
    base.drawInRectBlendModeAlpha(Rect::make((canvas.width - filled.width) / 2, (canvas.height - filled.height) / 2,
                                             filled.width, filled.height),
                                  TKBlendMode::Copy, 1);
    if (overlay) {
        const Size own = overlay->size();
        // Each side is capped separately: a 104 by 40 overlay is drawn at 52 by 40, a 30 by 30 one
        // keeps its size.
        const Size shown{std::min(own.width, kMaximumOverlaySide), std::min(own.height, kMaximumOverlaySide)};
        overlay->drawInRectBlendModeAlpha(Rect::make((canvas.width - shown.width) / 2,
                                                     (canvas.height - shown.height) / 2, shown.width, shown.height),
                                          TKBlendMode::Normal, 1);
    }
    TKGraphicsPopContext();
    return context->makeImage();
}

} // namespace

// One pass that holds the best icon so far, starting from a size of 0 by 0, which counts as too
// small. With 120 by 120 expected and square icons of 60, 180 and 120, none prerendered, 60 is
// taken first, 180 replaces it because 60 is too small, and 120 replaces 180 as the closer fit
// from above, so the result is index 2.
std::optional<std::size_t> KSCorvidBestOEMIconIndex(const std::vector<RLCarDevice::OEMIcon>& icons,
                                                    const Size& expectedPixels) {
    std::optional<std::size_t> best;
    bool bestPrerendered = false;
    double bestWidth = 0;
    double bestHeight = 0;
    for (std::size_t index = 0; index < icons.size(); ++index) {
        const auto& candidate = icons[index];
        if (candidate.imageData.size() > kMaximumOEMIconDataSize) {
            continue;
        }
        const double width = candidate.pixelWidth;
        const double height = candidate.pixelHeight;
        bool replaces = false;
        if (!candidate.prerendered && bestPrerendered) {
            continue;
        }
        // The first prerendered icon wins whatever its size, even over an exact fit that is not
        // prerendered. From then on size decides among prerendered icons alone.
        if (candidate.prerendered && !bestPrerendered) {
            replaces = true;
        } else {
            const bool bestTooSmall = bestWidth < expectedPixels.width && bestHeight < expectedPixels.height;
            // Both sides must be strictly larger here, and strictly smaller below, so of two equal
            // icons the earlier index stays.
            const bool larger = width > bestWidth && height > bestHeight;
            const bool closerFromAbove = width >= expectedPixels.width && height >= expectedPixels.height &&
                                         width < bestWidth && height < bestHeight;
            replaces = (bestTooSmall && larger) || closerFromAbove;
        }
        if (!replaces) {
            continue;
        }
        best = index;
        bestPrerendered = candidate.prerendered;
        bestWidth = width;
        bestHeight = height;
        // An exact fit that is not prerendered does not end the loop, since a prerendered icon
        // further on would still outrank it.
        if (candidate.prerendered && width == expectedPixels.width && height == expectedPixels.height) {
            break;
        }
    }
    return best;
}

std::shared_ptr<TKImage> KSCorvidBuiltInIconImage(std::string_view leafIdentifier, int format, double screenScale,
                                                  const std::vector<RLCarDevice::OEMIcon>& oemIcons) {
    const auto variant = IAIconVariant::forFormatScale(format, screenScale);
    if (!variant) {
        return nullptr;
    }
    const Size expected = variant->expectedInputPixelSize();
    std::shared_ptr<TKImage> base;
    std::shared_ptr<TKImage> overlay;
    if (leafIdentifier == KSCorvidOEMIdentifier) {
        const auto chosen = KSCorvidBestOEMIconIndex(oemIcons, expected);
        const auto picture =
            chosen ? TKImage::imageWithDataScale(oemIcons[*chosen].imageData, variant->scale()) : nullptr;
        // The canvas is no fallback for a prerendered icon: if its data gave no picture, base
        // stays null and so does the result.
        if (chosen && oemIcons[*chosen].prerendered) {
            base = picture;
        } else {
            base = canvasImage(KSCorvidOEMIdentifier);
            if (picture) {
                overlay = TKImageFilledWithColor(*picture, TKColor(1, 1));
            }
        }
    } else {
        base = canvasImage(leafIdentifier);
    }
    if (!base) {
        return nullptr;
    }
    // Image sizes are in points, so they are multiplied by the image's own scale before the
    // comparison: 60 points at scale 2 match 120 expected pixels.
    const bool fits = base->size().width * base->scale() == expected.width &&
                      base->size().height * base->scale() == expected.height;
    if (overlay || !fits) {
        base = composed(*base, overlay.get(), expected, variant->scale());
        if (!base) {
            return nullptr;
        }
    }
    return IAIconImageMaker::iconForImageVariantOptions(*base, *variant, 0);
}
