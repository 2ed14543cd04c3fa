/*
 * Checks the blurred shadow made from an image's shape and the view that stacks the image over it.
 * The image test samples the middle, the edge and a corner of the shadow, using an opaque white
 * square as the source. The view tests first hand over image and shadow together, then the image
 * alone, and use the shadow function itself as the reference for what the view makes.
 */
#include "graphics/TKImage.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKLegibilityView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

// An opaque white square of `side` points at `scale`.
std::shared_ptr<TKImage> whiteSquare(double side, double scale) {
    // 20 points at scale 2 make 40 pixels a side. The cast drops a fraction, so side times scale
    // should be a whole number.
    const int pixelsPerSide = static_cast<int>(side * scale);
    auto pixels = std::make_shared<TKPixelBuffer>(pixelsPerSide, pixelsPerSide);
    pixels->fill({255, 255, 255, 255});
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, scale, TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::PremultipliedFirst);
}

std::shared_ptr<const TKLegibilitySettings> settingsOfStyle(std::int64_t style) {
    return std::make_shared<const TKLegibilitySettings>(style, nullptr);
}

} // namespace

TEST(TKLegibilityShadowImage, IsTheImagesShapeBlurredInTheShadowColourAsOpaqueAsTheStrength) {
    // The alpha is the strength, held to 0 to 1, times 255: 0.2 gives 51, and 0.5 gives 127.5,
    // written as 128. The colour is premultiplied, so white at half strength is 128 and not 255.
    const struct {
        std::int64_t style;
        double strength;
        std::uint8_t colour;
        std::uint8_t alpha;
    } cases[] = {
        {1, 0.2, 0, 51},     // black behind light content
        {0, 0.5, 0, 128},    // and behind content of its own colour
        {2, 0.5, 128, 128},  // white behind dark content (premultiplied)
        {1, 3, 0, 255},      // a strength above 1 is full strength
        {1, -1, 0, 0},       // and one below 0 none
    };
    const auto square = whiteSquare(20, 2);
    for (const auto& c : cases) {
        const auto shadow = TKLegibilityShadowImage(*square, *settingsOfStyle(c.style), c.strength);
        ASSERT_NE(shadow, nullptr);
        EXPECT_EQ(shadow->scale(), 2);
        // Sizes are in points and the outset is added on both sides; the pixel buffer is twice as
        // large at scale 2.
        EXPECT_EQ(shadow->size(), (Size{20 + 2 * kLegibilityShadowOutset, 20 + 2 * kLegibilityShadowOutset}));
        const auto& pixels = *shadow->pixelBuffer();
        const TKPixel middle = pixels.pixelAt(pixels.width() / 2, pixels.height() / 2);
        EXPECT_NEAR(middle.alpha, c.alpha, 1) << "style " << c.style << ", strength " << c.strength;
        EXPECT_NEAR(middle.red, c.colour, 1) << "style " << c.style << ", strength " << c.strength;
        // Soft: fading out across the image's edge, and nothing at the shadow's own edge.
        const int edge = static_cast<int>(kLegibilityShadowOutset * 2);
        // The image begins one outset in from the shadow's left, which at scale 2 is column outset
        // * 2. The row is halfway down, away from the corners.
        const TKPixel onEdge = pixels.pixelAt(edge, pixels.height() / 2);
        // At alpha 0 there is nothing to fade, and the strict comparisons could not hold.
        if (c.alpha > 0) {
            EXPECT_GT(onEdge.alpha, 0) << c.style;
            EXPECT_LT(onEdge.alpha, middle.alpha) << c.style;
        }
        EXPECT_LE(pixels.pixelAt(0, 0).alpha, 1) << c.style;
    }
}

TEST(TKLegibilityView, ShowsTheImageOverItsShadowAndIsTheImagesSize) {
    const auto square = whiteSquare(7, 2);
    const auto settings = settingsOfStyle(1);
    const auto shadow = TKLegibilityShadowImage(*square, *settings, 0.2);
    const auto view = TKLegibilityView::withSettingsStrengthImageShadowImage(settings, 0.2, nullptr, nullptr);
    EXPECT_EQ(view->sizeThatFits({}), (Size{0, 0}));

    // The order matters: the image gives sizeToFit() its size, and layout then places the subviews
    // whose frames are read below.
    view->setImageShadowImage(square, shadow);
    view->sizeToFit();
    view->layoutIfNeeded();
    EXPECT_EQ(view->bounds().size, (Size{7, 7}));
    // Stops the test here if the count differs, since the next lines index both subviews. Later
    // subviews are drawn above earlier ones.
    ASSERT_EQ(view->subviews().size(), 2u);
    const auto shadowView = view->subviews()[0];
    const auto imageView = view->subviews()[1];
    EXPECT_EQ(imageView->frame(), view->bounds()) << "the image lies above its shadow";
    EXPECT_FALSE(shadowView->isHidden());
    EXPECT_EQ(shadowView->frame(), Rect::make(-kLegibilityShadowOutset, -kLegibilityShadowOutset,
                                              7 + 2 * kLegibilityShadowOutset, 7 + 2 * kLegibilityShadowOutset))
        << "centred on the image, spilling past the bounds";
    // The shadow's frame starts at a negative origin, so clipping would cut off the part that
    // spills out.
    EXPECT_FALSE(view->clipsToBounds());

    view->setImageShadowImage(square, nullptr);
    EXPECT_EQ(view->image(), square);
    EXPECT_EQ(view->shadowImage(), nullptr);
    EXPECT_TRUE(shadowView->isHidden()) << "without a shadow the image shows alone";
}

TEST(TKLegibilityView, AnImageGivenAloneStandsOverTheShadowItsSettingsAndStrengthMake) {
    const auto square = whiteSquare(7, 2);
    const auto settings = settingsOfStyle(1);
    const auto view = TKLegibilityView::withSettingsStrengthImageShadowImage(settings, 0.2, nullptr, nullptr);
    view->setImageWithItsShadow(square);
    ASSERT_TRUE(view->shadowImage());
    // Compares pixels and not pointers, as the view's shadow is a separate image from the one made
    // here.
    EXPECT_EQ(*view->shadowImage()->pixelBuffer(),
              *TKLegibilityShadowImage(*square, *settings, 0.2)->pixelBuffer());

    // The view holds no shadow at all at strength 0, whereas TKLegibilityShadowImage() still
    // returns an image, fully clear, when the strength is held to 0.
    const auto faint = TKLegibilityView::withSettingsStrengthImageShadowImage(settings, 0, nullptr, nullptr);
    faint->setImageWithItsShadow(square);
    EXPECT_EQ(faint->image(), square);
    EXPECT_FALSE(faint->shadowImage()) << "no strength, no shadow";
}
