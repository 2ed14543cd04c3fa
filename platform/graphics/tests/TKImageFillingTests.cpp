#include "GraphicsTestSupport.h"

#include "graphics/TKColor.h"
#include "graphics/TKImageFilling.h"

#include <gtest/gtest.h>

namespace {

// An opaque red pixel, a half-covered green one and a clear one, filled with
// a colour: each takes the colour at its coverage times the colour's alpha.
TEST(TKImageFilledWithColorTests, EachPixelTakesTheColourAtItsCoverageTimesTheColoursAlpha) {
    const auto image = ImageWith(PixelBufferWith(3, 1, {kRed, {0, 128, 0, 128}, kClear}));
    struct Case {
        TKColor color;
        TKPixel opaque;
        TKPixel half;
    };
    for (const Case& c : {Case{TKColor(0, 0, 1, 1), kBlue, {0, 0, 128, 128}},
                          Case{TKColor(0, 0, 1, 0.5), {0, 0, 128, 128}, {0, 0, 64, 64}},
                          Case{TKColor(1, 1, 1, 0), kClear, kClear}}) {
        SCOPED_TRACE(c.color.alpha());
        const auto filled = TKImageFilledWithColor(*image, c.color);
        ASSERT_NE(filled, nullptr);
        EXPECT_EQ(filled->size(), image->size());
        const TKPixelBuffer& pixels = *filled->pixelBuffer();
        EXPECT_TRUE(PixelNear(pixels, 0, 0, c.opaque, 1));
        EXPECT_TRUE(PixelNear(pixels, 1, 0, c.half, 1));
        EXPECT_TRUE(PixelNear(pixels, 2, 0, kClear));
    }
}

} // namespace
