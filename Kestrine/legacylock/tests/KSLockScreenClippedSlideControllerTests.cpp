/*
 * Slides an app view over a lock screen view inside a clipping view and checks frames, superviews
 * and status bar assertions at each stage. The fixture gives both views the same 320 by 568 size,
 * so expected frames follow directly from the screen size. A test either runs a timed transition
 * and advances the run loop past its duration, or passes its own animator and calls the stepper by
 * hand. Starting a transition moves the app view into the clipping view; cleanup removes it and
 * releases the assertion.
 */
#include "legacylock/KSLockScreenClippedSlideController.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewController.h"
#include "legacylock/KSLockScreenViewControllerTestApi.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSFakeStatusBarView.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class KSLockScreenClippedSlideControllerTests : public testing::Test {
protected:
    void SetUp() override {
        lockScreen = std::make_shared<KSLockScreenViewController>();
        view = KSLockScreenViewControllerTestApi::lockScreenViewCreatingIfNecessary(*lockScreen);
        // A fatal failure here ends SetUp and keeps the test body from running, so the null view
        // is not used below.
        ASSERT_TRUE(view);
        view->setFrame(Rect{Point{0, 0}, Size{320, 568}});
        slide = std::make_unique<KSLockScreenClippedSlideController>(lockScreen);
        slide->setViewToClip(app);
    }

    std::shared_ptr<KSLockScreenViewController> lockScreen;
    std::shared_ptr<KSLockScreenView> view;
    std::shared_ptr<TKView> app = std::make_shared<TKView>(Rect{Point{0, 0}, Size{320, 568}});
    // Declared last and so destroyed first: its destructor cleans up views that the members above
    // still hold.
    std::unique_ptr<KSLockScreenClippedSlideController> slide;
};

TEST_F(KSLockScreenClippedSlideControllerTests, WithoutAnAnimatorNothingMoves) {
    slide->performTransitionWithAnimator(KSLockScreenClippedSlideController::kTransitionReveal, nullptr);
    EXPECT_EQ(app->superview(), nullptr);
    EXPECT_EQ(slide->statusBarAssertion(), nullptr);
    // The clipping view is in the lock screen even when no transition runs, so the app view's
    // missing superview is what shows that nothing started.
    EXPECT_EQ(slide->clippingView()->superview(), view);
}

TEST_F(KSLockScreenClippedSlideControllerTests, ARevealUncoversTheWholeScreenAndCleansUpBeforeTheCallersCompletion) {
    bool completed = false;
    slide->performTransitionDurationDelayCompletion(KSLockScreenClippedSlideController::kTransitionReveal, 0.3, 0, [&] {
        completed = true;
        EXPECT_EQ(slide->clippingView()->superview(), nullptr) << "cleaned up first";
    });
    // The run loop has not moved yet, so these checks see the end frames, which are set as soon as
    // the transition starts.
    EXPECT_EQ(app->superview(), slide->clippingView());
    EXPECT_NE(slide->statusBarAssertion(), nullptr);
    EXPECT_EQ(slide->clippingView()->frame(), (Rect{Point{0, 0}, Size{320, 568}}));
    EXPECT_EQ(app->frame(), (Rect{Point{0, 0}, Size{320, 568}})) << "the clipped view stays at its natural place";
    RunLoop::advance(0.5);
    EXPECT_TRUE(completed);
    EXPECT_EQ(slide->statusBarAssertion(), nullptr);
    EXPECT_EQ(app->superview(), nullptr);
}

TEST_F(KSLockScreenClippedSlideControllerTests, ACoverEndsOnAnEmptyStripAndWaitsForAManualCleanup) {
    slide->setCleanupManually(true);
    slide->performTransitionDurationDelayCompletion(1, 0.3, 0, nullptr);
    EXPECT_EQ(slide->clippingView()->frame(), (Rect{Point{0, 568}, Size{320, 0}}));
    // The app's frame is relative to the clipping view: 568 + (-568) = 0, so the app keeps its
    // place on screen while the strip shrinks to nothing.
    EXPECT_EQ(app->frame(), (Rect{Point{0, -568}, Size{320, 568}}));
    RunLoop::advance(0.5);
    EXPECT_EQ(slide->clippingView()->superview(), view) << "manual mode keeps the views";
    EXPECT_NE(slide->statusBarAssertion(), nullptr);
    slide->cleanupIfNecessary();
    EXPECT_EQ(slide->clippingView()->superview(), nullptr);
    EXPECT_EQ(slide->statusBarAssertion(), nullptr);
}

TEST_F(KSLockScreenClippedSlideControllerTests, AFakeStatusBarTakesTheOnlyHideAssertion) {
    slide->setWantsFakeStatusBar(true);
    slide->setHidesKestrineStatusBarInitially(true);
    slide->setCleanupManually(true);
    // This animator steps once and never calls its second argument, so the transition stays
    // unfinished and can be inspected halfway.
    slide->performTransitionWithAnimator(KSLockScreenClippedSlideController::kTransitionReveal,
                                         [](const auto& stepper, const auto&) { stepper(-100); });
    ASSERT_NE(slide->hideStatusBarAssertion(), nullptr);
    // Both settings above call for a hidden status bar; the reason text tells which of them took
    // the assertion.
    EXPECT_EQ(slide->hideStatusBarAssertion()->reason(), "KSLockScreenClippedSlideController: showing fake status bar");
    ASSERT_NE(slide->fakeStatusBar(), nullptr);
    EXPECT_EQ(slide->fakeStatusBar()->superview()->superview(), view->foregroundView());
    // A step of -100 puts the strip's top at 568 - 100 = 468 and makes it 100 high, so it still
    // reaches the bottom edge.
    EXPECT_EQ(slide->clippingView()->frame(), (Rect{Point{0, 468}, Size{320, 100}}));
    slide.reset();
    EXPECT_EQ(app->superview(), nullptr) << "going away cleans up";
}

} // namespace
