/*
 * Runs the shared fade controller on the run loop's simulated time and watches the overlay, its
 * window, the backlight and the caller's completion. Both controllers are shared instances that
 * outlive a test, so SetUp puts the backlight back to full and each test leaves no fade running. A
 * completion has to run exactly once, whether its fade runs out, is interrupted or gives way to
 * another.
 */
#include "animations/KSScreenFadeAnimationController.h"

#include "backlight/KSBacklightController.h"
#include "backlight/tests/KSBacklightTesting.h"
#include "core/KSActiveInterfaceOrientationFollowingWindow.h"

#include "dispatch/RunLoop.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

class KSScreenFadeAnimationControllerTests : public testing::Test {
protected:
    void SetUp() override { backlight->setBacklightFactor(1.0F, KSBacklightChangeSourceBoot); }

    // The closure holds a reference to the caller's local counter, so the fade has to end before
    // that test returns.
    static std::function<void()> counting(int& runs) {
        return [&runs] { ++runs; };
    }

    std::shared_ptr<KSBacklightController> backlight = KSBacklightController::sharedInstance();
    std::shared_ptr<KSScreenFadeAnimationController> fade = KSScreenFadeAnimationController::sharedInstance();
};

TEST_F(KSScreenFadeAnimationControllerTests, AFadeOutDarkensTheScreenAboveEverythingAndCompletesOnce) {
    int runs = 0;
    fade->fadeOutForSourceCompletion(KSBacklightChangeSourceLockButton, counting(runs));
    EXPECT_TRUE(fade->isFadeOutAnimationInProgress());
    // Holding the window here lets the test still ask whether it is hidden after the controller
    // has dropped it.
    const auto window = fade->fadeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_debugName(), KSScreenFadeAnimationController::kFadeWindowName);
    EXPECT_FALSE(window->isHidden());
    EXPECT_GT(window->windowLevel(), TKWindowLevelAlert);
    EXPECT_FALSE(window->isUserInteractionEnabled());
    EXPECT_EQ(fade->overlayView()->superview(), window);
    EXPECT_EQ(fade->overlayView()->alpha(), 1.0) << "the overlay fades to opaque black";
    EXPECT_EQ(KSBacklightTesting::factorRequests().back(), std::make_pair(0.0, 0.5));

    // The two advances straddle the 0.5 requested above: nothing has completed at 0.4, and
    // everything has at 0.6.
    RunLoop::advance(0.4);
    EXPECT_EQ(runs, 0);
    RunLoop::advance(0.2);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(backlight->screenIsOn());
    EXPECT_FALSE(fade->isFadeOutAnimationInProgress());
    EXPECT_EQ(fade->fadeWindow(), nullptr);
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(fade->overlayView()->superview(), nullptr);
    RunLoop::advance(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(KSScreenFadeAnimationControllerTests, AnInterruptedOrReplacedFadeOutEndsForItsCallerAtOnce) {
    EXPECT_FALSE(fade->interruptFadeOutIfNeeded()) << "no fade-out runs";

    int interrupted = 0;
    fade->fadeOutForSourceCompletion(KSBacklightChangeSourceLockButton, counting(interrupted));
    RunLoop::advance(0.2);
    EXPECT_TRUE(fade->interruptFadeOutIfNeeded());
    EXPECT_EQ(interrupted, 1);
    EXPECT_EQ(fade->fadeWindow(), nullptr);
    EXPECT_FALSE(fade->interruptFadeOutIfNeeded());
    RunLoop::advance(1);
    EXPECT_EQ(interrupted, 1) << "the cut animations end nothing more";

    backlight->setBacklightFactor(1.0F, KSBacklightChangeSourceBoot);
    int replaced = 0;
    int replacing = 0;
    fade->fadeOutForSourceCompletion(KSBacklightChangeSourceLockButton, counting(replaced));
    RunLoop::advance(0.2);
    fade->fadeOutForSourceCompletion(KSBacklightChangeSourceIdleTimer, counting(replacing));
    // The replaced caller hears within the second call, before time moves on.
    EXPECT_EQ(replaced, 1);
    RunLoop::advance(1);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(replacing, 1);
    EXPECT_FALSE(fade->isFadeOutAnimationInProgress());
}

TEST_F(KSScreenFadeAnimationControllerTests, ACompletionMayStartTheNextFadeOut) {
    int second = 0;
    // The completion starts a fade from inside the end of the first, so the first must have let go
    // of its window by then; tearing down afterwards would take the new window with it.
    fade->fadeOutForSourceCompletion(KSBacklightChangeSourceLockButton, [this, &second] {
        backlight->setBacklightFactor(1.0F, KSBacklightChangeSourceBoot);
        fade->fadeOutForSourceCompletion(KSBacklightChangeSourceLockButton, counting(second));
    });
    // Past the first fade's 0.5 but short of the second's end, which the next 0.6 covers.
    RunLoop::advance(0.6);
    EXPECT_TRUE(fade->isFadeOutAnimationInProgress());
    ASSERT_NE(fade->fadeWindow(), nullptr);
    EXPECT_FALSE(fade->fadeWindow()->isHidden()) << "the new fade keeps its window";
    RunLoop::advance(0.6);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(fade->fadeWindow(), nullptr);
}

} // namespace
