#pragma once

#include "WKSceneTestFixture.h"

#include "welkin/WKSceneClientPicture.h"

#include "graphics/TKColor.h"
#include "graphics/TKPixelBuffer.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace WKSceneTesting {

// Whether the pixel shows the colour, opaque, within one 8-bit step per component.
inline bool showsColor(const TKPixel& pixel, const TKColor& color) {
    auto near = [](std::uint8_t component, double expected) {
        return std::abs(component - std::lround(expected * 255)) <= 1;
    };
    return pixel.alpha == 255 && near(pixel.red, color.red()) && near(pixel.green, color.green()) &&
           near(pixel.blue, color.blue());
}

inline bool showsApplication(const TKPixelBuffer& pixels, int x, int y, const std::string& bundleIdentifier) {
    return showsColor(pixels.pixelAt(x, y),
                      *WKSceneClientPicture::colorForBundleIdentifier(bundleIdentifier));
}

// Points of the pictures of the scene test device (120 x 200 at scale 1):
// inside the status-bar band at the top of a portrait interface, and in the
// application's plain colour away from its name.
inline constexpr int kStatusBarX = 60, kStatusBarY = 5;
inline constexpr int kPlainX = 2, kPlainY = 190;

// The scene of the application's process, full screen, once its client has
// drawn its first frame.
inline std::shared_ptr<WKScene> drawnScene(const std::string& bundleIdentifier, const std::string& identifier,
                                           TimeInterval latency = kMailLatency) {
    std::shared_ptr<WKScene> scene = createScene(launchApplication(bundleIdentifier), identifier);
    RunLoop::advance(latency);
    return scene;
}

} // namespace WKSceneTesting
