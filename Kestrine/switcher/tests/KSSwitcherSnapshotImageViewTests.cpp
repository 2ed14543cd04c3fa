/*
 * Checks two views. The first shows an image by scaling an inner image view into its frame, so the
 * expected values are worked out from the scale: a corner radius, for example, is divided by it.
 * The second lays a start view over an end view and fades between them once. Tests that start an
 * animation first read the values set at once, then advance the run loop themselves so that the
 * animation and its completion can finish.
 */
#include "animations/KSZoomableCrossfadeView.h"
#include "switcher/KSCornerAnimatingImageView.h"
#include "switcher/KSSwitcherSnapshotImageView.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAnimation.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKMediaTimingFunction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The image scale is 1, so the pixel dimensions are also the size in points: 200 x 100 pixels make
// an image of size 200 x 100.
std::shared_ptr<TKImage> imageOfSize(int width, int height) {
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(std::make_shared<TKPixelBuffer>(width, height), 1.0,
                                                                  TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::PremultipliedFirst);
}

// Compares within a small tolerance because a rectangle converted through a scaling transform can
// pick up floating-point rounding.
void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
}

// The two views differ in both origin and size, so a test can tell which one gave the crossfade
// view its frame and whether the end view was resized.
std::shared_ptr<KSZoomableCrossfadeView> crossfadeOf(bool translucent) {
    return KSZoomableCrossfadeView::crossfadeViewWithStartView(std::make_shared<TKView>(Rect{0, 0, 40, 30}),
                                                               std::make_shared<TKView>(Rect{5, 5, 10, 10}),
                                                               translucent);
}

} // namespace

// The inner view is transformed, not resized, and its layer's radius shrinks with it. The layer
// therefore needs the wanted radius divided by the smaller scale: 10 / 0.5 = 20 in the first case.
TEST(KSSwitcherSnapshotImageView, ScalesTheImageIntoItsFrameAndKeepsTheCornerRadiusOnScreen) {
    // A 200 x 100 image.
    const struct {
        Rect frame;
        bool nonuniform;
        Rect imageOnScreen;
        double layerRadius;
    } cases[] = {
        // Half as wide and as tall: scale 0.5, so the image view's corners are twice as round.
        {{0, 0, 100, 50}, false, {0, 0, 100, 50}, 20},
        // Another aspect ratio fits, centred, at the smaller scale.
        {{0, 0, 100, 100}, false, {0, 25, 100, 50}, 20},
        {{0, 0, 400, 100}, false, {100, 0, 200, 100}, 10},
        // Stretched to the frame; the radius still follows the smaller scale.
        {{0, 0, 100, 100}, true, {0, 0, 100, 100}, 20},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.frame.size.width);
        const auto view = KSSwitcherSnapshotImageView::withImage(imageOfSize(200, 100));
        view->setUsesNonuniformScaling(testCase.nonuniform);
        // The radius is set before the frame, so the layer's value comes out right only if it is
        // worked out again once the frame changes the scale.
        view->setCornerRadius(10);
        view->setFrame(testCase.frame);
        view->layoutIfNeeded();

        const auto& imageView = view->imageView();
        EXPECT_EQ(imageView->bounds().size, (Size{200, 100})) << "the image view keeps the image's size";
        // Converting the bounds to the outer view applies the inner view's transform. This gives
        // the visible rectangle, while the bounds themselves stay 200 x 100.
        expectRectNear(imageView->convertRectToView(imageView->bounds(), view), testCase.imageOnScreen);
        EXPECT_DOUBLE_EQ(imageView->layer()->cornerRadius(), testCase.layerRadius);
        EXPECT_TRUE(imageView->clipsToBounds());
        EXPECT_EQ(imageView->layer()->edgeAntialiasingMask(), 0u);
    }
}

TEST(KSSwitcherSnapshotImageView, ACornerRadiusChangedInAnAnimationAnimates) {
    const auto view = KSSwitcherSnapshotImageView::withImage(imageOfSize(200, 100));
    // Fixes the scale at 0.5 before the animation, so that only the radius changes inside it.
    view->setFrame(Rect{0, 0, 100, 50});
    view->layoutIfNeeded();
    TKView::animateWithDurationAnimations(0.3, [&] { view->setCornerRadius(8); });
    EXPECT_NE(view->imageView()->layer()->animationForKey("cornerRadius"), nullptr);
    // The new value is in place as soon as the block returns, while the animation has still to
    // play: 8 on screen at scale 0.5 is 16 on the inner view.
    EXPECT_DOUBLE_EQ(view->imageView()->cornerRadius(), 16);
    // Runs past the 0.3 seconds so that no animation is left over when the test ends.
    RunLoop::advance(0.5);
}

TEST(KSSwitcherSnapshotImageView, OpaqueContentsAreToldToItsLayer) {
    const auto view = KSSwitcherSnapshotImageView::withImage(imageOfSize(20, 10));
    EXPECT_FALSE(view->layer()->contentsOpaque());
    view->setHasOpaqueContents(true);
    EXPECT_TRUE(view->hasOpaqueContents());
    EXPECT_TRUE(view->layer()->contentsOpaque());
    view->setHasOpaqueContents(false);
    EXPECT_FALSE(view->layer()->contentsOpaque());
}

// Without an image there is no size to divide the frame by. A plain division by zero would give
// infinity or NaN, which would then spread to the transform and the radius.
TEST(KSSwitcherSnapshotImageView, AViewWithoutAnImageLaysOutWithoutFault) {
    const auto view = KSSwitcherSnapshotImageView::withImage(nullptr);
    view->setCornerRadius(6);
    view->setFrame(Rect{0, 0, 100, 50});
    view->layoutIfNeeded();
    EXPECT_EQ(view->image(), nullptr);
    EXPECT_TRUE(std::isfinite(view->imageView()->cornerRadius()));
    EXPECT_TRUE(std::isfinite(view->scalingTransform().a));
}

TEST(KSSwitcherSnapshotImageView, WhileMovingItShowsACopyAtTheDensityAskedForAndAtRestItsImage) {
    // 200 x 100 white pixels at scale 2, shown at their own size of 100 x 50 points.
    auto pixels = std::make_shared<TKPixelBuffer>(200, 100);
    // Fills whole rows by their byte stride, so the fill stays correct if rows are padded beyond
    // their 200 pixels.
    std::fill(pixels->data(), pixels->data() + std::size_t(pixels->bytesPerRow()) * 100, std::uint8_t{0xff});
    const auto image = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        std::move(pixels), 2.0, TKImageOrientation::Up, TKImageAlphaInfo::PremultipliedFirst);
    const auto view = KSSwitcherSnapshotImageView::withImage(image);
    view->setFrame(Rect{0, 0, 100, 50});
    view->layoutIfNeeded();

    view->setDrawsCopyAtPixelsPerPoint(1.5);
    // The image measures 100 x 50 points, so 1.5 pixels per point make a copy of 150 x 75 pixels.
    // Its size in points is unchanged, and so layout is not disturbed.
    const auto copy = view->imageView()->image();
    ASSERT_NE(copy, image);
    // The view's own image stays the original; only the inner view is given the copy.
    EXPECT_EQ(view->image(), image);
    EXPECT_EQ(copy->scale(), 1.5);
    EXPECT_EQ(copy->pixelWidth(), 150);
    EXPECT_EQ(copy->pixelHeight(), 75);
    EXPECT_EQ(copy->size(), image->size());
    // The four bytes of the first pixel show that the white of the source reached the copy.
    const std::uint8_t* copied = copy->pixelBuffer()->data();
    EXPECT_EQ(std::vector<std::uint8_t>(copied, copied + 4), std::vector<std::uint8_t>(4, 0xff));

    view->setDrawsCopyAtPixelsPerPoint(std::nullopt);
    EXPECT_EQ(view->imageView()->image(), image);
    view->setDrawsCopyAtPixelsPerPoint(1.5);
    // Shared pointers compare by identity, so this holds only if the earlier copy was kept while
    // the original was showing. An equal but newly drawn copy would fail.
    EXPECT_EQ(view->imageView()->image(), copy) << "one copy for each image and density";

    // A density at which the copy would be no smaller keeps the image.
    for (const double density : {2.0, 3.0, 0.0, -1.0}) {
        view->setDrawsCopyAtPixelsPerPoint(density);
        EXPECT_EQ(view->imageView()->image(), image) << density;
    }
}

TEST(KSZoomableCrossfadeView, StartsWithTheStartViewOverAHiddenEndViewBothItsSize) {
    const auto view = crossfadeOf(true);
    EXPECT_EQ(view->frame(), (Rect{0, 0, 40, 30}));
    ASSERT_EQ(view->subviews().size(), 2u);
    // Subviews run from back to front, so index 0 is the end view, underneath.
    EXPECT_EQ(view->subviews()[0], view->endView());
    EXPECT_EQ(view->subviews()[1], view->startView());
    EXPECT_EQ(view->endView()->alpha(), 0);

    view->setFrame(Rect{10, 10, 200, 100});
    view->layoutIfNeeded();
    // The children's frames are in the crossfade view's own coordinates, so they start at 0, 0
    // although the view itself sits at 10, 10.
    EXPECT_EQ(view->startView()->frame(), (Rect{0, 0, 200, 100}));
    EXPECT_EQ(view->endView()->frame(), (Rect{0, 0, 200, 100}));
}

TEST(KSZoomableCrossfadeView, CrossfadesOnceAndCompletesAfterEveryFade) {
    for (const bool translucent : {true, false}) {
        SCOPED_TRACE(translucent);
        const auto view = crossfadeOf(translucent);
        int first = 0;
        int second = 0;
        view->crossfadeWithCompletion([&] { ++first; });
        // Asked for while the first fade is still running; its completion is dropped, not queued.
        view->crossfadeWithCompletion([&] { ++second; });

        // A translucent end view fades in while the start view fades out; an
        // opaque one is shown at once under it.
        EXPECT_EQ(view->endView()->layer()->animationForKey("opacity") != nullptr, translucent);
        EXPECT_NE(view->startView()->layer()->animationForKey("opacity"), nullptr);
        // The final alphas are set at once, and the animations only play the way towards them.
        EXPECT_EQ(view->endView()->alpha(), 1);
        EXPECT_EQ(view->startView()->alpha(), 0);

        RunLoop::advance(KSZoomableCrossfadeView::kDefaultDuration / 2);
        EXPECT_EQ(first, 0);
        // One and a half durations have now passed in all, so the fade is over with time to spare.
        RunLoop::advance(KSZoomableCrossfadeView::kDefaultDuration);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 0) << "a second crossfade neither runs nor completes";
        // For an opaque fade the expression is false whatever the layer answers, so this line
        // tests the translucent case alone.
        EXPECT_FALSE(view->startView()->layer()->allowsGroupOpacity() && translucent)
            << "group opacity is turned off after a translucent fade";
    }
}

TEST(KSZoomableCrossfadeView, TheStartViewTakesNoTouchesDuringTheFadeAndGetsItsOwnSettingBack) {
    const struct {
        bool tookTouches;
        // The view's and the layer's switches are separate and are restored separately, hence all
        // four combinations.
        bool hitTestable;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.tookTouches);
        SCOPED_TRACE(testCase.hitTestable);
        const auto view = crossfadeOf(false);
        const auto& start = view->startView();
        start->setUserInteractionEnabled(testCase.tookTouches);
        start->layer()->setAllowsHitTesting(testCase.hitTestable);
        view->crossfadeWithCompletion(nullptr);
        EXPECT_FALSE(start->isUserInteractionEnabled());
        EXPECT_FALSE(start->layer()->allowsHitTesting());
        // The point is the middle of the 40 x 30 view, where the start view lies on top and would
        // otherwise take the touch.
        EXPECT_NE(view->hitTestWithEvent(Point{20, 15}, nullptr), start) << "touches pass through the fading view";
        // One second has to outlast the default fade, since the settings come back only when it
        // ends.
        RunLoop::advance(1);
        EXPECT_EQ(start->isUserInteractionEnabled(), testCase.tookTouches);
        EXPECT_EQ(start->layer()->allowsHitTesting(), testCase.hitTestable);
    }
}

// Each curve is the other turned about the point (0.5, 0.5): 1 - 0.25 = 0.75 and 1 - 0.75 = 0.25.
// The end view gains opacity early and the start view loses it late, which limits how far the
// background shows through midway.
TEST(KSZoomableCrossfadeView, ATranslucentFadeRunsOnMirroredCurves) {
    const auto view = crossfadeOf(true);
    view->crossfadeWithCompletion(nullptr);
    const auto fadeIn = view->endView()->layer()->animationForKey("opacity");
    const auto fadeOut = view->startView()->layer()->animationForKey("opacity");
    ASSERT_NE(fadeIn, nullptr);
    ASSERT_NE(fadeOut, nullptr);
    ASSERT_NE(fadeIn->timingFunction(), nullptr);
    ASSERT_NE(fadeOut->timingFunction(), nullptr);
    EXPECT_EQ(fadeIn->timingFunction()->controlPoint1(), (Point{0.25, 0.75}));
    EXPECT_EQ(fadeIn->timingFunction()->controlPoint2(), (Point{0.25, 0.75}));
    EXPECT_EQ(fadeOut->timingFunction()->controlPoint1(), (Point{0.75, 0.25}));
    EXPECT_EQ(fadeOut->timingFunction()->controlPoint2(), (Point{0.75, 0.25}));
    RunLoop::advance(1);
}
