#include "switcher/KSAppSwitcherSnapshotView.h"

#include "scenes/KSDisplayItem.h"
#include "switcher/KSSwitcherSnapshotImageView.h"
#include "switcher/KSZoomableCrossfadeView.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKImage.h"
#include "graphics/TKColor.h"
#include "graphics/TKPixelBuffer.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "vistage/VGApplicationSnapshot.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Context = KSAppSwitcherSnapshotView::Context;

std::shared_ptr<TKImage> anImage() {
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(std::make_shared<TKPixelBuffer>(20, 10), 1.0,
                                                                  TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::PremultipliedFirst);
}

// A card without an application: it loads nothing by itself, so every image
// it shows is one handed to it.
std::shared_ptr<KSAppSwitcherSnapshotView> emptyCard() {
    auto view = KSAppSwitcherSnapshotView::appSwitcherSnapshotViewForDisplayItem(
        KSDisplayItem::homeScreenDisplayItem(), TKInterfaceOrientation::Portrait, false, nullptr);
    view->setFrame(Rect{0, 0, 200, 100});
    view->layoutIfNeeded();
    return view;
}

std::shared_ptr<Context> show(KSAppSwitcherSnapshotView& view) {
    auto context = std::make_shared<Context>();
    view._crossfadeToNewSnapshotImage(anImage(), context);
    return context;
}

} // namespace

TEST(KSAppSwitcherSnapshotView, AnImageArrivingDuringACrossfadeWaitsAndOnlyTheNewestIsShown) {
    const auto view = emptyCard();
    view->prepareToBecomeVisibleIfNecessary();
    view->setCornerRadius(12);

    const auto first = show(*view);
    EXPECT_EQ(view->snapshotContext(), first);
    EXPECT_EQ(first->snapshotImageView->superview(), view->containerView());
    EXPECT_EQ(view->updateCrossfadeView(), nullptr) << "the first image fades in, over nothing";
    RunLoop::advance(KSAppSwitcherSnapshotView::kFadeInDuration * 2);

    const auto second = show(*view);
    const auto crossfade = view->updateCrossfadeView();
    ASSERT_NE(crossfade, nullptr);
    EXPECT_EQ(view->snapshotContext(), second);
    EXPECT_EQ(crossfade->superview(), view->containerView());
    EXPECT_EQ(crossfade->frame(), view->containerView()->bounds());
    EXPECT_EQ(first->snapshotImageView->superview(), crossfade->startView());
    EXPECT_EQ(second->snapshotImageView->superview(), crossfade->endView());
    EXPECT_EQ(second->snapshotImageView->cornerRadius(), 12);

    const auto third = show(*view);
    const auto fourth = show(*view);
    EXPECT_EQ(view->snapshotContext(), second) << "the running crossfade is not interrupted";

    // The crossfade ends, then the newest waiting image crossfades in.
    RunLoop::advance(KSAppSwitcherSnapshotView::kCrossfadeDuration + 0.05);
    EXPECT_EQ(crossfade->superview(), nullptr);
    EXPECT_EQ(view->snapshotContext(), fourth);
    ASSERT_NE(view->updateCrossfadeView(), nullptr);
    EXPECT_EQ(second->snapshotImageView->superview(), view->updateCrossfadeView()->startView());
    RunLoop::advance(KSAppSwitcherSnapshotView::kCrossfadeDuration + 0.05);

    EXPECT_EQ(view->updateCrossfadeView(), nullptr);
    EXPECT_EQ(view->snapshotContext(), fourth);
    EXPECT_EQ(fourth->snapshotImageView->superview(), view->containerView());
    EXPECT_EQ(fourth->snapshotImageView->frame(), view->containerView()->bounds());
    EXPECT_EQ(third->snapshotImageView->superview(), nullptr) << "never shown";
}

TEST(KSAppSwitcherSnapshotView, AnInvisibleCardSwapsImagesWithoutAnimation) {
    const auto view = emptyCard();
    show(*view);
    const auto second = show(*view);
    ASSERT_NE(view->updateCrossfadeView(), nullptr);
    RunLoop::advance(0.01);
    EXPECT_EQ(view->updateCrossfadeView(), nullptr);
    EXPECT_EQ(second->snapshotImageView->superview(), view->containerView());
    EXPECT_EQ(second->snapshotImageView->alpha(), 1);
}

TEST(KSAppSwitcherSnapshotView, ACornerRadiusChangeReachesTheImageShown) {
    const auto view = emptyCard();
    const auto context = show(*view);
    view->setCornerRadius(9);
    EXPECT_EQ(view->cornerRadius(), 9);
    EXPECT_EQ(context->snapshotImageView->cornerRadius(), 9);
    ASSERT_NE(view->backstopLayer(), nullptr);
    EXPECT_EQ(view->backstopLayer()->cornerRadius(), 9);
}

TEST(KSAppSwitcherSnapshotView, AWhiteBackstopStandsInForAMissingSnapshotAndTheWallpaperFollowsTheSnapshot) {
    const auto view = emptyCard();
    const auto& backstop = view->backstopLayer();
    ASSERT_NE(backstop, nullptr) << "a card without an application has no snapshot";
    EXPECT_EQ(view->layer()->sublayers().front(), backstop);
    ASSERT_NE(backstop->backgroundColor(), nullptr);
    EXPECT_TRUE(backstop->backgroundColor()->isEqual(*TKColor::whiteColor()));
    const double pixel = 1 / TKScreen::mainScreen()->scale();
    EXPECT_EQ(backstop->frame(), view->bounds().insetBy(pixel, pixel));
    EXPECT_EQ(view->wallpaperStyle(), KSWallpaperStyleHidden);

    const struct {
        std::int64_t backgroundStyle;
        KSWallpaperStyle wallpaperStyle;
    } cases[] = {{0, KSWallpaperStyleHidden}, {2, 9}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.backgroundStyle);
        const auto context = std::make_shared<Context>();
        context->snapshot = std::make_shared<VGApplicationSnapshot>("snapshot", "scene", Date());
        context->snapshot->setBackgroundStyle(testCase.backgroundStyle);
        view->_crossfadeToNewSnapshotImage(anImage(), context);
        RunLoop::advance(1);
        EXPECT_EQ(view->backstopLayer(), nullptr);
        EXPECT_EQ(view->wallpaperStyle(), testCase.wallpaperStyle);
    }
}

TEST(KSAppSwitcherSnapshotView, TheImageTakesTheSnapshotsContentFrameInItsReferenceFrame) {
    const struct {
        const char* what;
        Rect contentFrame;
        Rect referenceFrame;
        Rect imageFrame;
    } cases[] = {
        {"placed by the content frame", {0, 20, 200, 80}, {10, 5, 320, 568}, {10, 25, 200, 80}},
        {"no content frame: the whole card", {}, {10, 5, 320, 568}, {0, 0, 200, 100}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        const auto view = emptyCard();
        const auto context = std::make_shared<Context>();
        context->snapshot = std::make_shared<VGApplicationSnapshot>("snapshot", "scene", Date());
        context->snapshot->setContentFrame(testCase.contentFrame);
        context->snapshotReferenceFrame = testCase.referenceFrame;
        view->_crossfadeToNewSnapshotImage(anImage(), context);
        view->layoutIfNeeded();
        EXPECT_EQ(context->snapshotImageView->frame(), testCase.imageFrame);
    }
}
