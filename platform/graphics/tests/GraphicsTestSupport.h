/*
 * Builds small pixel buffers and images from literal pixels and compares single pixels of a result
 * within a tolerance. A test can fill a buffer, wrap it in an image, draw that and then check the
 * output pixel by pixel.
 */
#pragma once

#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>

// Pixels and images for the drawing and image tests.

inline constexpr TKPixel kClear{0, 0, 0, 0};
inline constexpr TKPixel kRed{255, 0, 0, 255};
inline constexpr TKPixel kGreen{0, 255, 0, 255};
inline constexpr TKPixel kBlue{0, 0, 255, 255};
inline constexpr TKPixel kBlack{0, 0, 0, 255};
inline constexpr TKPixel kWhite{255, 255, 255, 255};

// Row by row, top to bottom.
inline TKPixelBuffer PixelBufferWith(int width, int height, std::initializer_list<TKPixel> pixels) {
    TKPixelBuffer buffer(width, height);
    int index = 0;
    for (const TKPixel& pixel : pixels) {
        // The running index gives the place: at width 3, index 4 lands at (1, 1). The list should
        // hold at most width * height pixels, since a longer one would step past the last row.
        buffer.setPixelAt(index % width, index / width, pixel);
        ++index;
    }
    return buffer;
}

inline std::shared_ptr<TKImage> ImageWith(const TKPixelBuffer& pixels, double scale = 1,
                                          TKImageOrientation orientation = TKImageOrientation::Up) {
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        std::make_shared<const TKPixelBuffer>(pixels), scale, orientation,
        TKImageAlphaInfo::PremultipliedFirst);
}

// Each component of the pixel at (x, y) within `tolerance` of `expected`.
inline testing::AssertionResult PixelNear(const TKPixelBuffer& buffer, int x, int y, const TKPixel& expected,
                                          int tolerance = 0) {
    const TKPixel actual = buffer.pixelAt(x, y);
    const bool near = std::abs(actual.red - expected.red) <= tolerance &&
                      std::abs(actual.green - expected.green) <= tolerance &&
                      std::abs(actual.blue - expected.blue) <= tolerance &&
                      std::abs(actual.alpha - expected.alpha) <= tolerance;
    if (near) {
        return testing::AssertionSuccess();
    }
    // Returned instead of asserted, so that EXPECT_TRUE in the calling test reports the caller's
    // line along with both colours.
    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.description()
                                       << ", expected " << expected.description() << " within " << tolerance;
}
