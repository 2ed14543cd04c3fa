/*
 * Makes images out of pixel surfaces and live windows. A window or screen snapshot is first drawn
 * into a surface, then goes through KSCreateImageFromPixelSurface(), which scales it when a factor
 * asks for that and wraps the pixels as an image. Scaling allocates the destination first, tries
 * the bilinear transfer and falls back to drawing through a graphics context. A size TKPixelBuffer
 * refuses, or a surface that cannot be made, ends the scaling or window capture with nullptr.
 */
#include "applications/KSSnapshotImageUtilities.h"

#include "deviceinfo/DeviceInfo.h"
#include "foundation/Value.h"
#include "graphics/Geometry.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "graphics/TKPixelSurface.h"
#include "graphics/TKSurfaceImage.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKWindowList.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The hardware scaler: samples the source bilinearly into the destination,
// both premultiplied, so colours never bleed from transparent pixels.
// nullopt when the device has no scaler to set up.
std::optional<bool> transferPixelsWithHardwareScaler(const TKPixelSurface& source,
                                                     TKPixelSurface& destination) {
    // Only a definite false turns the scaler off; an answer that is not a boolean lets the
    // transfer go ahead.
    const Value available = DeviceInfo::capabilityAnswer(KSHardwarePixelTransferCapability);
    if (available.isBoolean() && !available.boolValue()) {
        return std::nullopt;
    }
    const TKPixelBuffer& from = source.pixelBuffer();
    TKPixelBuffer& to = destination.pixelBuffer();
    const double xStep = double(from.width()) / to.width();
    const double yStep = double(from.height()) / to.height();
    for (int y = 0; y < to.height(); ++y) {
        // Maps the centre of a destination pixel to source coordinates. Going from 4 rows to 2,
        // yStep is 2, so y = 0 gives 0.5 and blends rows 0 and 1 equally, and y = 1 gives 2.5 for
        // rows 2 and 3. Enlarging 2 rows to 4 gives -0.25 at the first row and 1.25 at the last,
        // which the clamp brings to 0 and 1.
        const double sy = std::clamp((y + 0.5) * yStep - 0.5, 0.0, double(from.height() - 1));
        const int y0 = int(sy);
        // On the last row y0 + 1 would lie outside the source, so that row is blended with itself.
        const int y1 = std::min(y0 + 1, from.height() - 1);
        const double fy = sy - y0;
        for (int x = 0; x < to.width(); ++x) {
            const double sx = std::clamp((x + 0.5) * xStep - 0.5, 0.0, double(from.width() - 1));
            const int x0 = int(sx);
            const int x1 = std::min(x0 + 1, from.width() - 1);
            const double fx = sx - x0;
            const TKPixel p00 = from.pixelAt(x0, y0), p10 = from.pixelAt(x1, y0);
            const TKPixel p01 = from.pixelAt(x0, y1), p11 = from.pixelAt(x1, y1);
            auto mix = [&](std::uint8_t TKPixel::*component) {
                const double top = p00.*component * (1 - fx) + p10.*component * fx;
                const double bottom = p01.*component * (1 - fx) + p11.*component * fx;
                // A weighted mean of values from 0 to 255 stays in that range, so the rounded
                // result fits the byte.
                return std::uint8_t(std::lround(top * (1 - fy) + bottom * fy));
            };
            to.setPixelAt(
                x, y,
                TKPixel{mix(&TKPixel::red), mix(&TKPixel::green), mix(&TKPixel::blue), mix(&TKPixel::alpha)});
        }
    }
    return true;
}

// The processor's way: the source as an image, drawn into the destination.
void drawPixelsOnProcessor(const TKPixelSurface& source, const std::shared_ptr<TKPixelSurface>& destination) {
    // Scale 1 here and below makes one point one pixel, so the rectangle can be given in
    // destination pixels.
    std::shared_ptr<TKImage> image = TKImage::imageWithPixelSurfaceScaleOpaque(source, 1, false);
    std::shared_ptr<TKGraphicsContext> context =
        TKGraphicsContext::contextWithPixelSurfaceScale(destination, 1);
    context->drawImageInRect(*image,
                             Rect{{0, 0}, Size{double(destination->width()), double(destination->height())}});
}

// The windows at or below `window`'s level within its frame, in the screen's space.
std::shared_ptr<TKPixelSurface> captureWindowsAtOrBelow(const TKWindow& window, bool includeWindow,
                                                        double scale) {
    const Rect frame = window.frame();
    // Rounded up so that a fractional edge still gets a pixel: 100.5 points at scale 1 needs 101.
    const double width = std::ceil(frame.size.width * scale);
    const double height = std::ceil(frame.size.height * scale);
    if (!TKPixelBuffer::isValidPixelSize(std::int64_t(width), std::int64_t(height))) {
        return nullptr;
    }
    std::shared_ptr<TKPixelSurface> surface = TKPixelSurface::surfaceWithPixelSize(int(width), int(height));
    if (!surface) {
        return nullptr;
    }
    std::shared_ptr<TKGraphicsContext> context =
        TKGraphicsContext::contextWithPixelSurfaceScale(surface, scale);
    // Moves the window's corner to the surface's origin: with a frame at (20, 40), content at (20,
    // 40) on the screen lands at (0, 0).
    context->translateCTM(-frame.origin.x, -frame.origin.y);
    for (const std::shared_ptr<TKWindow>& shown :
         TKWindowList::sharedInstance()->windowsOnScreen(window.screen())) {
        // Without `includeWindow` only the window itself is skipped; others at its level are still
        // drawn.
        if (shown->windowLevel() <= window.windowLevel() && (includeWindow || shown.get() != &window)) {
            TKRenderer::renderLayerInContext(shown->layer(), *context);
        }
    }
    context->pixelBuffer();
    return surface;
}

} // namespace

std::shared_ptr<TKPixelSurface> KSCreateScaledPixelSurface(const std::shared_ptr<TKPixelSurface>& source,
                                                           double factor) {
    // Written as a negation so that a NaN factor is refused too.
    if (!source || !(factor > 0)) {
        return nullptr;
    }
    // Partial pixels are dropped: 101 at factor 0.5 gives 50.
    const double width = std::trunc(source->width() * factor);
    const double height = std::trunc(source->height() * factor);
    if (!TKPixelBuffer::isValidPixelSize(std::int64_t(width), std::int64_t(height))) {
        return nullptr;
    }
    std::shared_ptr<TKPixelSurface> destination =
        TKPixelSurface::surfaceWithPixelSize(int(width), int(height));
    if (!destination) {
        return nullptr;
    }
    // Tests whether there is a value, not the bool in it; nullopt means nothing was transferred.
    if (!transferPixelsWithHardwareScaler(*source, *destination)) {
        KSLogCommon().info(
            "KSCreateScaledPixelSurface: Failed to initalize hardware scaler, falling back to CPU scaling");
        drawPixelsOnProcessor(*source, destination);
    }
    return destination;
}

std::shared_ptr<TKImage> KSCreateImageFromPixelSurface(const std::shared_ptr<TKPixelSurface>& surface,
                                                       const TKScreen* screen, std::uint32_t options,
                                                       double scale, double factor) {
    if (!(scale > 0)) {
        scale = screen ? screen->scale() : TKScreen::mainScreen()->scale();
    }
    if (!(factor > 0)) {
        factor = 1;
    }
    std::shared_ptr<TKPixelSurface> pixels =
        factor == 1 ? surface : KSCreateScaledPixelSurface(surface, factor);
    return TKImageSharingPixelSurface(std::move(pixels), scale, (options & KSImageConversionOptionOpaque) != 0);
}

std::shared_ptr<TKImage> KSCreateSnapshotImageForWindow(const std::shared_ptr<TKWindow>& window,
                                                        bool includeWindow) {
    const double scale = TKScreen::mainScreen()->scale();
    std::shared_ptr<TKPixelSurface> capture = window ? captureWindowsAtOrBelow(*window, includeWindow, scale)
                                                     : TKRenderer::surfaceWithScreenScale(nullptr, scale);
    // Scale 0 makes the conversion take the main screen's scale, the one the capture was drawn at;
    // factor 1 keeps its pixels as they are.
    return capture ? KSCreateImageFromPixelSurface(capture, TKScreen::mainScreen().get(),
                                                   KSImageConversionOptionOpaque, 0, 1)
                   : nullptr;
}

std::shared_ptr<TKImage> KSCreateScreenSnapshotImage() {
    return KSCreateSnapshotImageForWindow(nullptr, false);
}
