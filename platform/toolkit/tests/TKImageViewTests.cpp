/*
 * Checks how an image view turns its image, content mode and highlight state into layer
 * properties, and what the rendered layer then looks like. Layer values such as gravity, contents
 * and contentsCenter are read directly, while centrePixel and a similar lambda render the layer
 * and read single pixels. The crossfade test also drives the run loop's clock by hand, so its
 * result at half time does not depend on real time.
 */
#include "dispatch/RunLoop.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// An opaque image of one colour, `width` x `height` pixels at `scale`.
std::shared_ptr<TKImage> solidImage(int width, int height, double scale, std::uint8_t red, std::uint8_t green,
                                    std::uint8_t blue) {
    // The size is given in pixels; the image's size in points is this divided by the scale. The
    // fill's alpha of 255 agrees with the alpha info None below.
    auto pixels = std::make_shared<TKPixelBuffer>(width, height);
    pixels->fill({red, green, blue, 255});
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, scale, TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::None);
}

// Renders the layer at one pixel per point and reads the middle, so the result is what is drawn
// and not merely what is set. For a 4 x 2 point view that is pixel (2, 1).
TKPixel centrePixel(const TKImageView& view) {
    auto surface = TKRenderer::surfaceWithLayerScale(view.layer(), 1);
    const TKPixelBuffer& pixels = surface->pixelBuffer();
    return pixels.pixelAt(pixels.width() / 2, pixels.height() / 2);
}

} // namespace

TEST(TKImageViewTests, ContentModesPickTheLayerGravity) {
    // Redraw and ScaleToFill share one gravity, so the mode cannot be read back from the layer.
    // That is why the loop checks contentMode() as well.
    const std::vector<std::pair<TKViewContentMode, std::string>> cases{
        {TKViewContentMode::ScaleToFill, TKLayerContentsGravityResize},
        {TKViewContentMode::ScaleAspectFit, TKLayerContentsGravityResizeAspect},
        {TKViewContentMode::ScaleAspectFill, TKLayerContentsGravityResizeAspectFill},
        {TKViewContentMode::Redraw, TKLayerContentsGravityResize},
        {TKViewContentMode::Center, TKLayerContentsGravityCenter},
        {TKViewContentMode::Top, TKLayerContentsGravityTop},
        {TKViewContentMode::Bottom, TKLayerContentsGravityBottom},
        {TKViewContentMode::Left, TKLayerContentsGravityLeft},
        {TKViewContentMode::Right, TKLayerContentsGravityRight},
        {TKViewContentMode::TopLeft, TKLayerContentsGravityTopLeft},
        {TKViewContentMode::TopRight, TKLayerContentsGravityTopRight},
        {TKViewContentMode::BottomLeft, TKLayerContentsGravityBottomLeft},
        {TKViewContentMode::BottomRight, TKLayerContentsGravityBottomRight},
    };
    auto view = TKImageView::withImage(nullptr);
    // Read before a mode is set, so this is the gravity the view starts with.
    EXPECT_EQ(view->layer()->contentsGravity(), TKLayerContentsGravityResize);
    for (const auto& [mode, gravity] : cases) {
        view->setContentMode(mode);
        EXPECT_EQ(view->contentMode(), mode);
        EXPECT_EQ(view->layer()->contentsGravity(), gravity) << int(mode);
    }
}

TEST(TKImageViewTests, ShowsTheImageAtItsScale) {
    auto image = solidImage(8, 4, 2, 255, 0, 0);
    auto view = TKImageView::withImage(image);
    // 8 x 4 pixels at scale 2 make 4 x 2 points.
    EXPECT_EQ(view->frame(), Rect::make(0, 0, 4, 2));
    EXPECT_EQ(view->layer()->contents(), image);
    EXPECT_EQ(view->layer()->contentsScale(), 2);
    EXPECT_EQ(centrePixel(*view), (TKPixel{255, 0, 0, 255}));
}

TEST(TKImageViewTests, HighlightedShowsTheHighlightedImageWhenThereIsOne) {
    auto image = solidImage(4, 4, 1, 255, 0, 0);
    auto highlighted = solidImage(4, 4, 1, 0, 0, 255);
    TKImageView view(image);
    view.setHighlighted(true);
    EXPECT_TRUE(view.isHighlighted());
    // With no highlighted image set, the highlighted view goes on showing its plain one.
    EXPECT_EQ(view.layer()->contents(), image);
    // The view is already highlighted, so the new image must appear without another state change.
    view.setHighlightedImage(highlighted);
    EXPECT_EQ(view.layer()->contents(), highlighted);
    EXPECT_EQ(centrePixel(view), (TKPixel{0, 0, 255, 255}));
    view.setHighlighted(false);
    EXPECT_EQ(view.layer()->contents(), image);
}

TEST(TKImageViewTests, SizeThatFitsIsTheShownImageInPoints) {
    TKImageView view;
    // Without an image the answer is zero and not the size offered.
    EXPECT_EQ(view.sizeThatFits({100, 100}), (Size{0, 0}));
    view.setImage(solidImage(6, 9, 3, 0, 0, 0));
    // 6 x 9 pixels at scale 3 are 2 x 3 points.
    EXPECT_EQ(view.sizeThatFits({100, 100}), (Size{2, 3}));
    view.setHighlightedImage(solidImage(10, 4, 1, 0, 0, 0));
    view.setHighlighted(true);
    // The offered size is no limit: a 10 x 4 image is reported in full even when offered 1 x 1.
    EXPECT_EQ(view.sizeThatFits({1, 1}), (Size{10, 4}));
}

TEST(TKImageViewTests, CrossfadeMixesTheImagesThenShowsTheNewOne) {
    auto red = solidImage(10, 10, 1, 200, 0, 0);
    auto blue = solidImage(10, 10, 1, 0, 0, 100);
    TKImageView view(red);
    RunLoop::runUntilIdle();
    view.crossfadeToImage(blue, 1);
    // The property changes at once, while the layer is still to fade between the two images.
    EXPECT_EQ(view.image(), blue);
    RunLoop::runUntilIdle();
    RunLoop::advance(0.5);
    ASSERT_NE(view.layer()->animationForKey("contents"), nullptr);
    const TKPixel halfway = centrePixel(view);
    // Halfway through, red is 200 * 0.5 = 100 and blue is 100 * 0.5 = 50, give or take 2 for
    // rounding and timing. Alpha must stay at 255, or whatever lies behind would shine through
    // during the fade.
    EXPECT_NEAR(halfway.red, 100, 2);
    EXPECT_NEAR(halfway.blue, 50, 2);
    EXPECT_EQ(halfway.alpha, 255);

    // This brings the time to 1.1 seconds, past the fade's one second, so the animation must be
    // gone.
    RunLoop::advance(0.6);
    EXPECT_EQ(view.layer()->animationForKey("contents"), nullptr);
    EXPECT_EQ(centrePixel(view), (TKPixel{0, 0, 100, 255}));
}

TEST(TKImageViewTests, CrossfadeWithoutAPositiveDurationJustSetsTheImage) {
    TKImageView view(solidImage(2, 2, 1, 0, 0, 0));
    auto next = solidImage(2, 2, 1, 255, 255, 255);
    view.crossfadeToImage(next, 0);
    EXPECT_EQ(view.layer()->animationForKey("contents"), nullptr);
    EXPECT_EQ(view.layer()->contents(), next);
}

TEST(TKImageViewTests, AResizableImageStretchesOnlyBetweenItsCaps) {
    // Three points square at scale 2: red corners of one point, blue between.
    auto pixels = std::make_shared<TKPixelBuffer>(6, 6);
    pixels->fill({0, 0, 255, 255});
    // Pixels 0, 1, 4 and 5 in both directions make four corners of 2 x 2 pixels; columns and rows
    // 2 and 3 stay blue.
    for (const int x : {0, 1, 4, 5}) {
        for (const int y : {0, 1, 4, 5}) {
            pixels->setPixelAt(x, y, {255, 0, 0, 255});
        }
    }
    auto plate = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 2, TKImageOrientation::Up,
                                                                        TKImageAlphaInfo::None);
    TKImageView view(plate->resizableImageWithCapInsets({1, 1, 1, 1}));
    // contentsCenter is a fraction of the image: a cap of 1 point out of 3 puts the stretching
    // part at 1/3 with a size of 1/3.
    EXPECT_EQ(view.layer()->contentsCenter(), Rect::make(1.0 / 3, 1.0 / 3, 1.0 / 3, 1.0 / 3));
    // At scale 2 this is 20 x 16 pixels, so the far corner covers columns 18 and 19 and rows 14
    // and 15.
    view.setFrame(Rect::make(0, 0, 10, 8));
    const TKPixel red{255, 0, 0, 255};
    const TKPixel blue{0, 0, 255, 255};
    // Renders anew on each call, so a reading follows the image and frame set just before it.
    auto at = [&](int x, int y) {
        return TKRenderer::surfaceWithLayerScale(view.layer(), 2)->pixelBuffer().pixelAt(x, y);
    };
    // The corners keep their point (two pixels), the rest stretches.
    EXPECT_EQ(at(1, 1), red);
    EXPECT_EQ(at(18, 14), red);
    // This pixel is close to a corner and may be a blend, so only the stronger colour is checked.
    EXPECT_GT(at(3, 3).blue, at(3, 3).red);
    EXPECT_GT(at(16, 12).blue, at(16, 12).red);
    EXPECT_EQ(at(10, 8), blue);
    EXPECT_EQ(at(10, 1), blue);

    // Caps wider than the image shrink in proportion until they meet; without caps it stretches whole.
    view.setImage(plate->resizableImageWithCapInsets({0, 4, 0, 2}));
    // Caps of 4 and 2 points on a 3 point image are halved to 2 and 1. They meet at 2/3 of the
    // width and leave a middle of width 0.
    EXPECT_EQ(view.layer()->contentsCenter(), Rect::make(2.0 / 3, 0, 0, 1));
    view.setImage(plate);
    EXPECT_EQ(view.layer()->contentsCenter(), Rect::make(0, 0, 1, 1));
    // Stretched whole, 6 pixels become 20 across and 16 down, so the red corner now reaches about
    // 6.7 by 5.3 pixels and covers (3, 3), which was mostly blue with caps.
    EXPECT_EQ(at(3, 3), red);
}
