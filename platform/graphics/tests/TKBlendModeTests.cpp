#include "GraphicsTestSupport.h"

#include "graphics/TKGraphicsContext.h"
#include "graphics/TKPixelSurface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The source of every case: rgba(0.8, 0.3, 0.5) at alpha 0.6, premultiplied
// about (122, 46, 76, 153). The destinations (premultiplied): an opaque
// (0.4, 0.6, 0.2), a half-transparent (0.2, 0.8, 0.6), and nothing.
constexpr TKPixel kOpaqueDestination{102, 153, 51, 255};
constexpr TKPixel kHalfDestination{26, 102, 77, 128};

struct BlendCase {
    TKBlendMode mode;
    TKPixel overOpaque;
    TKPixel overHalf;
    TKPixel overClear;
};

// Worked out from the formulas in TKBlendMode.h.
const BlendCase kCases[] = {
    {TKBlendMode::Normal, {163, 107, 97, 255}, {133, 87, 107, 204}, {122, 46, 76, 153}},
    {TKBlendMode::Copy, {122, 46, 76, 153}, {122, 46, 76, 153}, {122, 46, 76, 153}},
    {TKBlendMode::SourceAtop, {163, 107, 97, 255}, {72, 64, 69, 128}, {0, 0, 0, 0}},
    {TKBlendMode::Multiply, {90, 89, 36, 255}, {84, 82, 92, 204}, {122, 46, 76, 153}},
    {TKBlendMode::Screen, {175, 171, 112, 255}, {136, 130, 130, 204}, {122, 46, 76, 153}},
    {TKBlendMode::Overlay, {139, 129, 51, 255}, {96, 119, 115, 204}, {122, 46, 76, 153}},
    {TKBlendMode::ColorDodge, {194, 192, 82, 255}, {148, 140, 146, 204}, {122, 46, 76, 153}},
    {TKBlendMode::PlusLighter, {224, 199, 128, 255}, {148, 148, 154, 255}, {122, 46, 76, 153}},
    {TKBlendMode::PlusDarker, {71, 46, 0, 255}, {72, 71, 77, 204}, {122, 46, 76, 153}},
};

class TKBlendModeTests : public testing::TestWithParam<BlendCase> {};

// Pixels 0...2 hold the destinations and are covered by the source, pixel 3
// holds the opaque destination and is not: every mode leaves it alone.
// Drawn as a fill and as an image, through a clip, at an offset, so that
// the emulated plus-darker is checked where cairo's groups are placed.
TEST_P(TKBlendModeTests, EachModeOnAKnownPairOfPixels) {
    const BlendCase& c = GetParam();
    auto sourceImage = ImageWith(PixelBufferWith(1, 1, {{122, 46, 76, 153}}));
    for (bool asImage : {false, true}) {
        SCOPED_TRACE(asImage ? "image" : "fill");
        auto surface = TKPixelSurface::surfaceWithPixelSize(8, 2);
        for (int y = 0; y < 2; ++y) {
            surface->pixelBuffer().setPixelAt(3, y, kOpaqueDestination);
            surface->pixelBuffer().setPixelAt(4, y, kHalfDestination);
            surface->pixelBuffer().setPixelAt(6, y, kOpaqueDestination);
        }
        auto context = TKGraphicsContext::contextWithPixelSurfaceScale(surface, 1);
        context->clipToRect(Rect::make(3, 1, 5, 1));
        context->setBlendMode(c.mode);
        const Rect covered = Rect::make(3, 0, 3, 2);
        if (asImage) {
            context->drawImageInRect(*sourceImage, covered);
        } else {
            context->setFillColor(TKColor(0.8, 0.3, 0.5, 0.6));
            context->fillRect(covered);
        }
        const TKPixelBuffer& pixels = context->pixelBuffer();
        EXPECT_TRUE(PixelNear(pixels, 3, 1, c.overOpaque, 2));
        EXPECT_TRUE(PixelNear(pixels, 4, 1, c.overHalf, 2));
        EXPECT_TRUE(PixelNear(pixels, 5, 1, c.overClear, 2));
        EXPECT_TRUE(PixelNear(pixels, 6, 1, kOpaqueDestination)) << "outside the shape";
        EXPECT_TRUE(PixelNear(pixels, 3, 0, kOpaqueDestination)) << "outside the clip";
        EXPECT_TRUE(PixelNear(pixels, 4, 0, kHalfDestination)) << "outside the clip";
    }
}

TEST_P(TKBlendModeTests, AlphaScalesTheSource) {
    // At alpha 0 the source is clear: nothing changes, except that copying
    // it clears what it covers.
    const BlendCase& c = GetParam();
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        {2, 1}, 1, TKBitmapColorModel::RGB, false);
    context->setFillColor(*TKColor::whiteColor());
    context->fillRect(Rect::make(0, 0, 2, 1));
    context->setBlendMode(c.mode);
    context->setAlpha(0);
    context->setFillColor(TKColor(0.8, 0.3, 0.5, 0.6));
    context->fillRect(Rect::make(0, 0, 1, 1));
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 0, 0, c.mode == TKBlendMode::Copy ? kClear : kWhite, 1));
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 1, 0, kWhite));
}

INSTANTIATE_TEST_SUITE_P(Modes, TKBlendModeTests, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BlendCase>& info) {
                             return std::string(TKBlendModeName(info.param.mode));
                         });

} // namespace
