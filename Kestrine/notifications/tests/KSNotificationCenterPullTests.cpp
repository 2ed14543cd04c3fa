/*
 * Calls the notification centre controller's transition methods directly, with touch points and
 * velocities chosen by the test, and checks where the sheet goes and what is left afterwards. A
 * pull is a begin, a run of updates and an end with a velocity, after which the run loop must be
 * advanced for the sheet to settle. The controller comes from the shared shell services, so tests
 * that loop hide the sheet and reset their counters between rounds. Other tests cover plain and
 * flung presentations, the grabber tab, the haptics and motion effects held during a show, and a
 * borrowed chevron.
 */
#include "base/KSShellServices.h"
#include "notifications/KSNotificationCenterController.h"

#include "notifications/KSNotificationCenterTransitionContext.h"
#include "notifications/KSNotificationCenterViewController.h"

#include "banners/KSBulletinWindow.h"
#include "banners/KSBulletinWindowController.h"

#include "base/KSFeatureNotifications.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "kestrineuiservices/KSUIChevronView.h"
#include "toolkit/TKHapticEngine.h"
#include "toolkit/TKMotionEffects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the controller the way its edge gestures do.
class KSNotificationCenterPullTests : public testing::Test {
protected:
    // Can be called only while the centre is up, because the controller has no bulletin window
    // once the sheet is gone.
    double screenHeight() const {
        return KSShellServices::current().banners().bulletinWindowController()->window()->bounds().size.height;
    }
    double sheetBottom() const { return controller->viewController()->contentFrame().maxY(); }

    // A finger down at the top edge, moved to `to` and held there.
    void pullTo(double to) {
        // Can also be called while a transition is still open, as the grabber test does for its
        // second pull.
        controller->beginPresentationWithTouchLocationPresentationBegunHandler({100, 2}, nullptr);
        RunLoop::advance(0.3);
        // For to = 300 this sends 20, 40 and so on up to 300. The call after the loop sends the
        // exact end point, which matters when `to` is not a multiple of 20. The velocity is a
        // steady 600 downwards whatever the distance.
        for (double y = 20; y <= to; y += 20) {
            controller->updateTransitionWithTouchLocationVelocity({100, y}, {0, 600});
        }
        controller->updateTransitionWithTouchLocationVelocity({100, to}, {0, 600});
    }
    void release(const Point& velocity) {
        // Passes false for a cancelled touch, so the outcome is left to the velocity. The block
        // captures the fixture and may run later, so callers advance the run loop far enough for
        // it to run before the test ends.
        controller->endTransitionWithVelocityWasCancelledCompletion(velocity, false, [this](bool finished) {
            ++ends;
            EXPECT_TRUE(finished);
        });
    }

    std::shared_ptr<KSNotificationCenterController> controller =
        KSShellServices::current().notifications().notificationCenterController();
    int ends = 0;
};

} // namespace

TEST_F(KSNotificationCenterPullTests, TheSheetFollowsTheFingerAndSettlesByTheDirectionItWasMoving) {
    struct Case {
        const char* name;
        double velocity;
        std::int64_t presentedState;
    };
    // The pull is the same 300 points each time, so the velocity at release is all that differs. A
    // finger at rest counts as a pull that goes through: 300 and 0 end in state 2, and -300 in
    // state 0.
    for (const Case& c :
         std::vector<Case>{{"moving down", 300, 2}, {"at rest", 0, 2}, {"moving up", -300, 0}}) {
        SCOPED_TRACE(c.name);
        pullTo(300);
        EXPECT_TRUE(controller->isTransitioning());
        EXPECT_DOUBLE_EQ(sheetBottom(), 300) << "the sheet's bottom edge is under the finger";
        EXPECT_TRUE(KSShellServices::current().banners().bulletinWindowController()->window()->hitTestsAsOpaque());
        release({0, c.velocity});
        RunLoop::advance(3);
        EXPECT_EQ(ends, 1) << "the end block runs once";
        // Reset so that the next case can again expect exactly one call.
        ends = 0;
        EXPECT_FALSE(controller->isTransitioning());
        EXPECT_FALSE(controller->activeTransitionContext());
        EXPECT_EQ(controller->presentedState(), c.presentedState);
        if (c.presentedState == 2) {
            EXPECT_DOUBLE_EQ(controller->viewController()->contentFrame().origin.y, 0)
                << "settled on its target";
            EXPECT_EQ(controller->viewController()->grabberView()->state(), -1);
            // A settled sheet has to be hidden before the next pull. In the upward case the
            // release has done that already.
            controller->dismissAnimated(false);
        } else {
            EXPECT_FALSE(controller->viewController()->view()->superview()) << "the sheet is taken out";
            EXPECT_FALSE(KSShellServices::current().banners().bulletinWindowController()->window());
        }
        // Stops the loop here, since a sheet still showing would make the next case start from the
        // wrong state.
        ASSERT_FALSE(controller->isVisible());
    }
}

TEST_F(KSNotificationCenterPullTests, ADismissalDuringAPullCancelsThePullAndThenHides) {
    pullTo(200);
    // Starts as true, so the false expected below can come only from the completion having run.
    bool finishedFlag = true;
    controller->activeTransitionContext()->completion = [&](bool finished) { finishedFlag = finished; };
    bool dismissed = false;
    controller->dismissAnimatedCompletion(true, [&] { dismissed = true; });
    // Checked before any time passes: the pull is ended within the dismissal call, and the hiding
    // itself takes the second that follows.
    EXPECT_FALSE(finishedFlag) << "the pull's transition ends unfinished";
    RunLoop::advance(1);
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(controller->isVisible());
    EXPECT_FALSE(controller->viewController()->view()->superview());
}

TEST_F(KSNotificationCenterPullTests, AnimatedPresentationIsAFlingThatBouncesAndAPlainOneIsImmediate) {
    bool presented = false;
    controller->presentAnimatedCompletion(false, [&] { presented = true; });
    // The run loop has not been advanced, so the completion must have run inside the call.
    EXPECT_TRUE(presented) << "laid out and cleaned up at once";
    EXPECT_EQ(controller->presentedState(), 2);
    controller->dismissAnimated(false);
    ASSERT_FALSE(controller->isVisible());

    presented = false;
    controller->presentAnimatedCompletion(true, [&] { presented = true; });
    // Looks in while the fling is under way. After 2 more seconds the animator must be gone and
    // the sheet's bottom at the bottom of the screen.
    RunLoop::advance(0.05);
    EXPECT_TRUE(controller->currentBounceAnimator()) << "the fling ends in a bounce";
    EXPECT_GT(sheetBottom(), 0);
    RunLoop::advance(2);
    EXPECT_TRUE(presented);
    EXPECT_FALSE(controller->currentBounceAnimator());
    EXPECT_DOUBLE_EQ(sheetBottom(), screenHeight());
    // A second presentation while the sheet is up runs its completion at once.
    bool again = false;
    controller->presentAnimatedCompletion(true, [&] { again = true; });
    EXPECT_TRUE(again);
}

TEST_F(KSNotificationCenterPullTests,
       InGrabberModeAFirstPullShowsOnlyTheTabAndASecondPullsTheSheetInTheSameTransition) {
    // Must be set before the pull begins, as it decides whether that pull brings the tab or the
    // whole sheet.
    controller->setGrabberEnabled(true);
    pullTo(100);
    const auto tab = controller->viewController()->contentFrame();
    EXPECT_EQ(tab.size.height, KSNotificationCenterViewController::kGrabberTabSize.height);
    // The finger went to 100, but the tab's top stays at -6: unlike the sheet, it does not follow
    // the finger all the way down.
    EXPECT_DOUBLE_EQ(tab.origin.y, -6) << "the tab shows its lower 30 points";
    EXPECT_FALSE(controller->viewController()->viewHitTestsAsOpaque()) << "touches beside the tab go through";
    release({0, 300});
    RunLoop::advance(12);
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(controller->presentedState(), 1);
    EXPECT_TRUE(controller->isGrabberVisible());
    // Kept so that the second pull can be shown to carry on this very transition and not to open
    // another.
    const auto context = controller->activeTransitionContext();
    ASSERT_TRUE(context) << "the transition stays open";

    pullTo(300);
    EXPECT_EQ(controller->activeTransitionContext(), context);
    // The second pull frees the sheet from the tab's place, so it can follow the finger again.
    EXPECT_FALSE(controller->viewController()->isGrabberLocked());
    release({0, 300});
    RunLoop::advance(3);
    // Each release brought its own end block and each has run once, although both belong to one
    // transition.
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(controller->presentedState(), 2);
    EXPECT_FALSE(controller->activeTransitionContext());

    controller->dismissAnimated(false);
    EXPECT_FALSE(controller->isGrabberEnabled()) << "a full dismissal ends grabber mode";
}

TEST_F(KSNotificationCenterPullTests, AHomeButtonPressHidesTheTab) {
    controller->setGrabberEnabled(true);
    pullTo(60);
    release({0, 300});
    RunLoop::advance(12);
    ASSERT_TRUE(controller->isGrabberVisible());
    // The returned true says that the press was used here, for hiding the tab.
    EXPECT_TRUE(controller->handleMenuButtonTap());
    RunLoop::advance(12);
    EXPECT_FALSE(controller->isVisible());
    EXPECT_FALSE(controller->activeTransitionContext());
}

TEST_F(KSNotificationCenterPullTests, AShowOfTheSheetHoldsMotionEffectsAndMakesItsHapticsForThatShow) {
    const auto motion = TKMotionEffects::sharedInstance();
    const std::string reason(KSNotificationCenterController::kBusyForHideShowListReason);
    pullTo(300);
    EXPECT_TRUE(motion->isSuspendedForReason(reason));
    // Holding this pointer keeps the first show's object alive, so its address cannot be reused
    // and the inequality further down is a sound test of a new object.
    const auto feedback = controller->feedbackBehavior();
    ASSERT_TRUE(feedback);
    EXPECT_TRUE(feedback->isInteracting());
    EXPECT_EQ(feedback->distance(), controller->viewController()->contentFrame().size.height);
    ASSERT_TRUE(controller->partialPulldownFeedbackBehavior());
    EXPECT_EQ(controller->partialPulldownFeedbackBehavior()->style(), 1);

    release({0, 300});
    RunLoop::advance(3);
    ASSERT_EQ(controller->presentedState(), 2);
    EXPECT_FALSE(feedback->isInteracting()) << "the finger's end is told";
    EXPECT_FALSE(controller->partialPulldownFeedbackBehavior()) << "dropped at the clean-up";
    // The suspension lasts longer than the gesture. It ends with the dismissal and not when the
    // sheet has settled.
    EXPECT_TRUE(motion->isSuspendedForReason(reason)) << "held while the sheet is up";

    controller->dismissAnimated(false);
    ASSERT_FALSE(controller->isVisible());
    EXPECT_FALSE(motion->isSuspendedForReason(reason));

    pullTo(200);
    EXPECT_NE(controller->feedbackBehavior(), feedback) << "a new one for every show";
    // Ends the pull as cancelled and without a completion, so `ends` is not counted. The
    // interaction must be told of its end on this path too.
    controller->endTransitionWithVelocityWasCancelledCompletion({0, -300}, true, nullptr);
    EXPECT_FALSE(controller->feedbackBehavior()->isInteracting());
    RunLoop::advance(3);
}

TEST_F(KSNotificationCenterPullTests, APullLetGoUpwardsLaysALentChevronFlatAndTurnsTheOwnOneDown) {
    // The first round has no lender and sets what the sheet's own chevron does. The second repeats
    // the same pull with a lent one.
    for (const bool lent : {false, true}) {
        SCOPED_TRACE(lent ? "lent chevron" : "own chevron");
        std::shared_ptr<Object> token;
        if (lent) {
            // The lender registers its chevron as the sheet is about to come down, as the older lock screen does.
            token = NotificationCenter::defaultCenter()->addObserverForName(
                std::string(KSNotificationCenterControllerWillPresentNotification), nullptr, nullptr,
                [this](const Notification&) {
                    // Runs inside the pull's begin, when the will-present notification is posted,
                    // so the lent chevron is in place before the finger moves.
                    controller->registerSharedGrabberViewWithWillPresentBlockHideBlockAndCompletion(
                        std::make_shared<KSUIChevronView>(TKColor::whiteColor()), [] {}, [] {},
                        [](const std::shared_ptr<KSUIChevronView>&) {});
                });
        }
        pullTo(300);
        if (token) {
            // Its work is done once the pull has begun, and the block captures the fixture, so it
            // is not left registered.
            NotificationCenter::defaultCenter()->removeObserver(token);
        }
        release({0, -300});
        // Read before any time passes, so the state is set by the release itself and not by the
        // end of the animation: 0 for the lent chevron, 1 for the sheet's own.
        EXPECT_EQ(controller->viewController()->grabberView()->state(), lent ? 0 : 1);
        RunLoop::advance(3);
        EXPECT_FALSE(controller->isVisible());
        // The controller is shared, so a chevron left registered would still be there for whoever
        // presents the sheet next. The call is also made in the round that registered nothing.
        controller->unregisterSharedGrabberView();
        ends = 0;
    }
}
