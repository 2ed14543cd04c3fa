#include "search/KSBackdropView.h"
#include "search/KSSearchBackdropView.h"
#include "search/KSSearchBlurEffectView.h"

#include "wallpaper/KSWallpaperEffectView.h"

#include "kestrinefoundation/KSFGraphicsQuality.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKBackdropViewSettings.h"

#include <gtest/gtest.h>

namespace {

constexpr Rect kBounds{{0, 0}, {320, 480}};

class KSSearchBackdropViewTests : public ::testing::Test {
protected:
    void TearDown() override { KSFSetSearchTransitionGraphicsQuality(100); }
    static void setReduceTransparency(bool on) {
        TKAccessibilitySettings::sharedInstance()->setReduceTransparencyEnabled(on);
    }
};

} // namespace

TEST_F(KSSearchBackdropViewTests, FullQualityUsesALiveBlurMovedByProgress) {
    const auto view = KSSearchBackdropView::withFrame(kBounds);
    view->prepareForTransition();
    ASSERT_NE(view->backdropView(), nullptr);
    EXPECT_EQ(view->effectView(), nullptr);
    ASSERT_NE(view->tintView(), nullptr);
    // The tint lies above the blur.
    EXPECT_EQ(view->subviews().back(), view->tintView());
    EXPECT_DOUBLE_EQ(view->backdropView()->blurRadius(), 0);

    view->setTransitionProgress(0.5);
    EXPECT_GT(view->backdropView()->blurRadius(), 0);
    EXPECT_DOUBLE_EQ(view->tintView()->alpha(), 0.5);
    view->completeTransitionToBlurred(true);
    EXPECT_EQ(view->backdropView()->inputSettings()->style, TKBackdropViewSettings::kPrivateStyleLightBlur);
    EXPECT_DOUBLE_EQ(view->tintView()->alpha(), 1);
}

TEST_F(KSSearchBackdropViewTests, ReducedTransparencyShowsTheLowQualityBackgroundFollowingByAlpha) {
    setReduceTransparency(true);
    const auto blurred = KSSearchBackdropView::withFrame(kBounds);
    blurred->prepareForTransition();
    EXPECT_EQ(blurred->backdropView(), nullptr);
    ASSERT_NE(blurred->effectView(), nullptr);
    blurred->setTransitionProgress(0.3);
    EXPECT_DOUBLE_EQ(blurred->alpha(), 0.3);

    const auto grey = KSSearchBackdropView::withFrame(kBounds);
    grey->setLowQualityStyle(KSSearchBackdropView::LowQualityGrey);
    grey->prepareForTransition();
    grey->prepareForTransition();
    ASSERT_NE(grey->reduceTransparencyView(), nullptr);
    EXPECT_EQ(grey->effectView(), nullptr);
    // Preparing again keeps the one grey view, below the tint.
    EXPECT_EQ(grey->subviews().size(), 2u);
    EXPECT_EQ(grey->subviews().front(), grey->reduceTransparencyView());
}

TEST_F(KSSearchBackdropViewTests, SwitchingReduceTransparencyKeepsTheBlurredState) {
    const auto view = KSSearchBackdropView::withFrame(kBounds);
    view->prepareForTransition();
    view->completeTransitionToBlurred(true);
    setReduceTransparency(true);
    EXPECT_EQ(view->backdropView(), nullptr);
    ASSERT_NE(view->effectView(), nullptr);
    EXPECT_DOUBLE_EQ(view->alpha(), 1);

    setReduceTransparency(false);
    ASSERT_NE(view->backdropView(), nullptr);
    EXPECT_EQ(view->effectView(), nullptr);
    EXPECT_EQ(view->backdropView()->inputSettings()->style, TKBackdropViewSettings::kPrivateStyleLightBlur);

    // A view never prepared stays empty.
    const auto unprepared = KSSearchBackdropView::withFrame(kBounds);
    setReduceTransparency(true);
    EXPECT_TRUE(unprepared->subviews().empty());
}

TEST_F(KSSearchBackdropViewTests, AReducedQualityTransitionFadesAFinishedBlur) {
    KSFSetSearchTransitionGraphicsQuality(50);
    const auto view = KSSearchBackdropView::withFrame(kBounds);
    view->prepareForTransition();
    ASSERT_NE(view->backdropView(), nullptr);
    EXPECT_EQ(view->backdropView()->inputSettings()->style, TKBackdropViewSettings::kPrivateStyleLightBlur);
    view->setTransitionProgress(0.25);
    EXPECT_DOUBLE_EQ(view->alpha(), 0.25);
    view->completeTransitionToBlurred(false);
    EXPECT_DOUBLE_EQ(view->alpha(), 0);
}

TEST_F(KSSearchBackdropViewTests, TheRenderScaleMovesFromTheClearStartAtReducedQuality) {
    KSFSetSearchTransitionGraphicsQuality(50);
    const auto backdrop = std::make_shared<KSBackdropView>(kBounds);
    backdrop->transitionToSettings(TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleClear));
    const auto target = TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleLightBlur);

    backdrop->transitionIncrementallyToSettingsWeighting(target, 0.5);
    EXPECT_DOUBLE_EQ(backdrop->initialScale(), 0.5);
    EXPECT_DOUBLE_EQ(backdrop->finalScale(), 1);
    EXPECT_DOUBLE_EQ(backdrop->appliedScale(), 0.75);

    backdrop->transitionComplete();
    EXPECT_DOUBLE_EQ(backdrop->initialScale(), 0);
    EXPECT_DOUBLE_EQ(backdrop->transitionProgress(), 0);
    EXPECT_EQ(backdrop->inputSettings(), target);
}

TEST_F(KSSearchBackdropViewTests, TheBlurEffectsTintStaysOnTop) {
    const auto view = KSSearchBlurEffectView::make();
    EXPECT_EQ(view->subviews().back(), view->tintView());
    view->addSubview(std::make_shared<TKView>());
    EXPECT_EQ(view->subviews().back(), view->tintView());
}

TEST_F(KSSearchBackdropViewTests, TheSameProgressReachesTheBlurOnceExceptRightAfterPreparing) {
    const auto view = KSSearchBackdropView::withFrame(kBounds);
    view->prepareForTransition();
    view->setTransitionProgress(0.5);
    const auto backdrop = view->backdropView();
    EXPECT_DOUBLE_EQ(backdrop->transitionProgress(), 0.5);
    view->completeIncrementalTransition();
    EXPECT_DOUBLE_EQ(backdrop->transitionProgress(), 0);

    view->setTransitionProgress(0.5);
    EXPECT_DOUBLE_EQ(backdrop->transitionProgress(), 0);
    view->prepareForTransition();
    view->setTransitionProgress(0.5);
    EXPECT_DOUBLE_EQ(backdrop->transitionProgress(), 0.5);
}

// The live blur joins the view's group as it is made.
TEST_F(KSSearchBackdropViewTests, TheLiveBlurBlursInTheViewsGroup) {
    const auto search = KSSearchBackdropView::withFrame(kBounds);
    search->prepareForTransition();
    ASSERT_NE(search->backdropView(), nullptr);
    EXPECT_EQ(search->backdropView()->groupName(), KSSearchBackdropView::kDefaultGroupName);

    const auto named = KSSearchBackdropView::withFrame(kBounds);
    named->setGroupName("sheet");
    named->prepareForTransition();
    ASSERT_NE(named->backdropView(), nullptr);
    EXPECT_EQ(named->backdropView()->groupName(), "sheet");
}
