/*
 * Renders a screen into an image at the screen's own scale. Both providers go through
 * captureScreen and differ in the orientation they pass and the flasher they hold. The pixels
 * aren't turned here: the orientation is handed to the image along with them.
 */
#include "backlight/KSScreenshotProvider.h"

#include "backlight/KSScreenFlash.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"

#include "graphics/InterfaceOrientation.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"

#include <utility>

namespace {

// The screen's windows as they are drawn now, shown with `orientation`.
std::shared_ptr<TKImage> captureScreen(const std::shared_ptr<TKScreen>& screen,
                                       TKImageOrientation orientation) {
    // A missing screen and a missing surface both give nullptr, which KSScreenshotManager takes as
    // a sign to skip the screen.
    if (!screen) {
        return nullptr;
    }
    const std::shared_ptr<TKPixelSurface> surface =
        TKRenderer::surfaceWithScreenScale(screen, screen->scale());
    if (!surface) {
        return nullptr;
    }
    const auto pixels = std::make_shared<const TKPixelBuffer>(surface->pixelBuffer());
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, screen->scale(), orientation,
                                                                  TKImageAlphaInfo::None);
}

// The screen keeps its portrait space; the interface is turned on it, so the
// picture is turned back to stand upright for the user.
TKImageOrientation imageOrientationForInterfaceOrientation(TKInterfaceOrientation orientation) {
    // Left and right change sides: an interface in LandscapeRight gives an image marked Left.
    // Portrait and any value not listed fall to Up.
    switch (orientation) {
    case TKInterfaceOrientation::PortraitUpsideDown:
        return TKImageOrientation::Down;
    case TKInterfaceOrientation::LandscapeRight:
        return TKImageOrientation::Left;
    case TKInterfaceOrientation::LandscapeLeft:
        return TKImageOrientation::Right;
    default:
        return TKImageOrientation::Up;
    }
}

} // namespace

// The screen is copied into both arguments. Their order of evaluation isn't fixed, so moving it
// into one could leave the flasher with nullptr, which KSScreenFlash takes as the main screen.
KSDefaultScreenshotProvider::KSDefaultScreenshotProvider(std::shared_ptr<TKScreen> screen)
    : KSDefaultScreenshotProvider(screen, std::make_shared<KSScreenFlash>(screen)) {}

KSDefaultScreenshotProvider::KSDefaultScreenshotProvider(std::shared_ptr<TKScreen> screen,
                                                         std::shared_ptr<KSScreenFlash> flasher)
    : _screen(std::move(screen)), _flasher(std::move(flasher)) {}

std::shared_ptr<TKImage> KSDefaultScreenshotProvider::captureScreenshot() {
    return captureScreen(_screen, TKImageOrientation::Up);
}

// With the shared flasher, a second screenshot during a flash extends the cover already showing.
KSMainScreenScreenshotProvider::KSMainScreenScreenshotProvider(std::shared_ptr<TKScreen> screen)
    : KSDefaultScreenshotProvider(std::move(screen), KSShellServices::current().backlight().mainScreenFlasher()) {}

std::shared_ptr<TKImage> KSMainScreenScreenshotProvider::captureScreenshot() {
    // The orientation is read at the moment of capture. Without a window host it counts as
    // Portrait, which leaves the image Up.
    const auto& host = KSShellServices::current().base().windowHost();
    const TKInterfaceOrientation orientation =
        host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
    return captureScreen(screen(), imageOrientationForInterfaceOrientation(orientation));
}
