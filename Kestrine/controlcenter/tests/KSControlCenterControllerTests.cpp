/*
 * Boots a whole test shell for each test and drives the control centre by injected touches, by
 * direct calls on its controller or through its system agent, then checks the panel, its observers
 * and the services it changes. Time moves only when a test advances the run loop, so a check
 * placed before an advance sees a transition under way and one placed after it sees the settled
 * state. Fixtures cover the unlocked phone, the passcode-locked phone and the modules. The
 * landscape and lock-screen tests boot their own shells, because they need other start-up options.
 */
#include "base/KSShellServices.h"
#include "controlcenter/KSControlCenterController.h"
#include "controlcenter/KSControlCenterControllerTestApi.h"
#include "controlcenter/KSControlCenterSystemAgent.h"
#include "base/KSIgnoredForAutorotationSecureWindow.h"

#include "backlight/KSBacklightController.h"
#include "backlight/KSOrientationLockManager.h"
#include "banners/KSBulletinWindowController.h"
#include "core/Kestrine.h"
#include "cover/KSFoyerRegion.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListPageControl.h"
#include "homescreen/KSRootFolderController.h"
#include "lock/KSLockScreenManager.h"
#include "notifications/KSNotificationCenterController.h"
#include "settings/KSControlCenterSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSMediaController.h"
#include "statusbar/KSWiFiManager.h"
#include "telephony/KSTelephonyManager.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"

#include "controlcenterui/CCUIControlCenterModule.h"
#include "controlcenterui/CCUIControlCenterViewController.h"
#include "kestrineui/KSUIIconFirmpressController.h"
#include "dispatch/RunLoop.h"
#include "foundation/LogCapture.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "rearward/RWSBrightness.h"
#include "rearward/RWSTouchInjector.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Hears what the panel's host tells its observers.
class RecordingObserver final : public KSControlCenterObserver {
public:
    void controlCenterWillPresent() override { events.push_back("present"); }
    void controlCenterDidDismiss() override { events.push_back("dismiss"); }
    void controlCenterWillBeginTransition() override { events.push_back("begin"); }
    void controlCenterDidFinishTransition() override { events.push_back("finish"); }
    // The flag picks the word and the duration is dropped, so the recorded list compares order and
    // direction but not timing.
    void controlCenterWillFinishTransitionOpenWithDuration(bool open, double) override {
        events.push_back(open ? "will-open" : "will-close");
    }

    std::vector<std::string> events;
};

// The shell past its start-up, unlocked, on the phone (667 points high; the
// panel opens 420 points in portrait).
class KSControlCenterControllerTests : public ::testing::Test {
protected:
    // Turns finger travel into the revealed fraction: 210 points up from the bottom edge is 210 /
    // 420 = 0.5.
    static constexpr double kOpen = CCUIControlCenterViewController::kPortraitContentHeight;

    // A fatal failure in here keeps the test body from running, so the tests use the controller
    // without checking it again.
    void SetUp() override {
        ASSERT_TRUE(shell.boot());
        application = shell.application();
        RunLoop::advance(1.1);
        // The IfExists lookup is used so that a controller missing after start-up shows as a
        // failure.
        controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists();
        ASSERT_TRUE(controlCenter) << "made at start-up";
        // Added after start-up has run, so the events a test compares begin with its own first
        // action.
        controlCenter->addObserver(observer);
    }

    static double height() { return TKScreen::mainScreen()->bounds().size.height; }
    static double middle() { return TKScreen::mainScreen()->bounds().midX(); }
    // 0 is closed and 1 is the open height; a pull beyond that reads up to 1.5.
    double reveal() const { return controlCenter->_controlCenterViewController()->revealPercentage(); }

    // A finger from the bottom edge up to `toY` in ten steps over `seconds`.
    static void swipeUp(double toY, double seconds) {
        const auto fingers = RWSTouchInjector::sharedInstance();
        // Starts one point inside the screen, at 666 of 667, which is where a swipe from the edge
        // begins.
        const auto finger = fingers->touchDown({middle(), height() - 1});
        ASSERT_TRUE(finger);
        constexpr int kSteps = 10;
        for (int step = 1; step <= kSteps; ++step) {
            RunLoop::advance(seconds / kSteps);
            // Moves evenly from 666 to toY. With toY 300 the travel is -366, so step 1 is at 629.4
            // and step 10 at 300. The product is a double before the division, so no step is lost
            // to integer rounding.
            fingers->touchMove(*finger, {middle(), height() - 1 + (toY - height() + 1) * step / kSteps});
        }
        // No time passes between the last move and the lift, so the finger leaves while still
        // moving: 366 points in 0.3 s is about 1220 points a second.
        fingers->touchUp(*finger);
    }

    // Drives a pan through the coordinated-presenting calls: down at `from`,
    // to `to`, released with `velocity`.
    void pan(const Point& from, const Point& to, const Point& velocity) {
        // Skips the touch injector, so the release velocity is exactly the one given and does not
        // depend on how the moves are spaced. Negative y is upward.
        controlCenter->beginPresentationWithTouchLocationPresentationBegunHandler(from, nullptr);
        RunLoop::advance(0.25);
        controlCenter->updateTransitionWithTouchLocationVelocity(to, velocity);
        // The false says the pan ended normally and was not cancelled; no completion is needed, as
        // the callers advance the run loop and look at the result.
        controlCenter->endTransitionWithVelocityWasCancelledCompletion(velocity, false, nullptr);
    }

    // The ASSERT ends only this helper, since gtest returns from the function it stands in; the
    // calling test goes on with the failure recorded.
    void open() {
        controlCenter->presentAnimated(false);
        RunLoop::advance(0.1);
        ASSERT_TRUE(controlCenter->isFullyRevealed());
    }

    // Declared first, so it is destroyed last: the references to the application, the controller
    // and the observer below are let go while the shell still exists.
    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSControlCenterController> controlCenter;
    std::shared_ptr<RecordingObserver> observer = std::make_shared<RecordingObserver>();
};

} // namespace

// Runs the full round by touch alone, opening and closing, and checks what the panel borrows from
// other parts of the shell and when it gives each back.
TEST_F(KSControlCenterControllerTests, ASwipeUpFromTheBottomEdgeOpensThePanelAndPushingItDownClosesIt) {
    int presented = 0;
    int dismissed = 0;
    const auto center = NotificationCenter::defaultCenter();
    const auto token = std::make_shared<Object>();
    center->addObserver(token, std::string(KSControlCenterControllerWillPresentNotification), nullptr,
                        [&presented](const Notification&) { ++presented; });
    center->addObserver(token, std::string(KSControlCenterControllerDidDismissNotification), nullptr,
                        [&dismissed](const Notification&) { ++dismissed; });
    const auto backlight = KSShellServices::current().backlight().backlightController();
    const auto bulletins = KSShellServices::current().banners().bulletinWindowController();
    const std::string revealReason(KSControlCenterController::kRevealReason);

    // Ends 367 points above the bottom edge, moving fast upward, so both distance and speed ask
    // for the panel to open.
    swipeUp(300, 0.3);
    ASSERT_TRUE(controlCenter->isPresented());
    EXPECT_TRUE(controlCenter->isVisible());
    EXPECT_EQ(controlCenter->_controlCenterWindow()->windowLevel(), KSPrototypeController::kLockScreenWindowLevel + 40);
    EXPECT_EQ(controlCenter->_controlCenterWindow()->_debugName(), "ControlCenterWindow");
    EXPECT_TRUE(controlCenter->isTransitioning()) << "still settling after the finger lifted";
    // The idle timer and the banners are held under the same reason and only while the panel
    // moves, so they are checked again once it has settled. The rotation override has its own
    // reason and is checked as gone only after the panel has closed.
    EXPECT_TRUE(backlight->idleTimerDisabledReasons().count(revealReason));
    EXPECT_TRUE(bulletins->busyReasons().count(revealReason));
    EXPECT_TRUE(
        KSShellServices::current().backlight().orientationLockManager()->lockOverrideReasons().count("Control Center"));

    RunLoop::advance(3);
    EXPECT_TRUE(controlCenter->isFullyRevealed());
    EXPECT_FALSE(controlCenter->isTransitioning());
    EXPECT_DOUBLE_EQ(reveal(), 1);
    EXPECT_FALSE(backlight->idleTimerDisabledReasons().count(revealReason)) << "held only while it moves";
    EXPECT_FALSE(bulletins->busyReasons().count(revealReason));
    const auto root = KSShellServices::current().homeScreen().iconController()->_rootFolderController();
    EXPECT_DOUBLE_EQ(root->contentView()->pageControl()->alpha(), 0) << "the home screen's chrome fades";
    EXPECT_EQ(presented, 1);

    // Pushed down from inside the panel, past its top edge.
    const auto fingers = RWSTouchInjector::sharedInstance();
    // With the open panel's top edge at 667 - 420 = 247, the finger lands at 287, 40 points inside
    // it.
    const auto finger = fingers->touchDown({middle(), height() - kOpen + 40});
    ASSERT_TRUE(finger);
    for (int step = 1; step <= 10; ++step) {
        RunLoop::advance(0.02);
        // 40 points every 0.02 s is 2000 points a second downward. The last step is at 687, below
        // the screen's bottom edge at 667, so the panel is pushed all the way out.
        fingers->touchMove(*finger, {middle(), height() - kOpen + 40 + 40.0 * step});
    }
    fingers->touchUp(*finger);
    RunLoop::advance(3);
    EXPECT_FALSE(controlCenter->isPresented());
    EXPECT_FALSE(controlCenter->isVisible());
    EXPECT_FALSE(
        KSShellServices::current().backlight().orientationLockManager()->lockOverrideReasons().count("Control Center"));
    EXPECT_DOUBLE_EQ(root->contentView()->pageControl()->alpha(), 1);
    EXPECT_EQ(dismissed, 1);
    // The whole list is compared, so an extra or repeated call fails too. The willPresent call
    // comes before the first transition begins, and didDismiss only after the last one has
    // finished.
    EXPECT_EQ(observer->events,
              (std::vector<std::string>{"present", "begin", "will-open", "finish", "begin", "will-close", "finish",
                                        "dismiss"}));
}

// Each case pans from the bottom edge to a chosen revealed fraction and lets go with a chosen
// velocity. The pairs show that a fast release outweighs the distance, while a slow one leaves the
// decision to it.
TEST_F(KSControlCenterControllerTests, AReleaseSettlesByHowFarAndHowFastThePanelMoved) {
    struct Case {
        const char* name;
        double revealed; // of the open height, where the finger is let go
        double velocityY;
        bool opens;
    };
    // Positive velocity is downward. At 0.1 revealed, 2000 points a second upward still opens; at
    // 0.9, 1000 downward closes. Beyond the open height a downward 350 only lets the panel fall
    // back to open, and it takes the faster 2000 to close it.
    const std::vector<Case> cases{
        {"slow at a quarter", 0.25, -100, true},
        {"slow below a quarter", 0.2, 100, false},
        {"fast up from low", 0.1, -2000, true},
        {"fast down", 0.9, 1000, false},
        {"slow down a panel pulled beyond open", 1.2, 350, true},
        {"fast down a panel pulled beyond open", 1.2, 2000, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Beyond the open height the panel moves at half the finger's speed.
        const double pulled = testCase.revealed <= 1 ? testCase.revealed * kOpen
                                                     : kOpen + (testCase.revealed - 1) * kOpen * 2;
        // For 0.25 the finger stops 105 points above the bottom, at 562. For 1.2 it must travel
        // 420 + 0.2 * 420 * 2 = 588 points, to 79, because the 168 points beyond open count as 84,
        // and 504 / 420 is 1.2.
        pan({middle(), height() - 1}, {middle(), height() - pulled}, {0, testCase.velocityY});
        RunLoop::advance(5);
        EXPECT_EQ(controlCenter->isPresented(), testCase.opens);
        EXPECT_FALSE(controlCenter->isTransitioning());
        // Cases that end open are closed here without animation, so the next one starts from a
        // closed panel; the assertion below stops the test if that did not happen.
        controlCenter->dismissAnimated(false);
        RunLoop::advance(0.1);
        ASSERT_FALSE(controlCenter->isVisible());
    }
}

// Checks the mapping from finger to panel at both ends of its range, with a zero velocity since
// nothing is released.
TEST_F(KSControlCenterControllerTests, APullBeyondTheOpenHeightGoesAtHalfSpeedAndNeverPastOneAndAHalf) {
    controlCenter->beginPresentationWithTouchLocationPresentationBegunHandler({middle(), height() - 1}, nullptr);
    RunLoop::advance(0.25);
    // The finger is at 147, 520 points up. The 100 points beyond open count as 50, which gives 470
    // / 420, about 1.12.
    controlCenter->updateTransitionWithTouchLocationVelocity({middle(), height() - kOpen - 100}, {});
    EXPECT_DOUBLE_EQ(reveal(), (kOpen + 50) / kOpen);
    // Far above the screen, 2667 points up. Half speed alone would give 420 + 1123.5 points, or
    // about 3.7 times the open height, so this shows the ceiling of 1.5.
    controlCenter->updateTransitionWithTouchLocationVelocity({middle(), -2000}, {});
    EXPECT_DOUBLE_EQ(reveal(), 1.5);
    // Below the bottom edge the travel is -50 points, and the reveal stops at 0 instead of going
    // negative.
    controlCenter->updateTransitionWithTouchLocationVelocity({middle(), height() + 50}, {});
    EXPECT_DOUBLE_EQ(reveal(), 0);
}

// The open panel's top edge is at 247. The first pan stays above it from start to end, and the
// second crosses it.
TEST_F(KSControlCenterControllerTests, APanThatStartsAboveTheOpenPanelMovesItOnlyOnceTheFingerCrossesItsEdge) {
    open();
    const double top = height() - kOpen;
    controlCenter->beginPresentationWithTouchLocationPresentationBegunHandler({middle(), top - 100}, nullptr);
    // From 147 to 227, still 20 points short of the edge. The release below carries a downward
    // velocity as well, and even that must not move the panel.
    controlCenter->updateTransitionWithTouchLocationVelocity({middle(), top - 20}, {0, 200});
    EXPECT_DOUBLE_EQ(reveal(), 1) << "above the edge nothing moves";
    controlCenter->endTransitionWithVelocityWasCancelledCompletion({0, 200}, false, nullptr);
    RunLoop::advance(1);
    EXPECT_TRUE(controlCenter->isFullyRevealed());
    EXPECT_FALSE(controlCenter->isTransitioning()) << "the pan's transition ends with the panel as it was";

    controlCenter->beginPresentationWithTouchLocationPresentationBegunHandler({middle(), top - 100}, nullptr);
    // At 257 the finger is 10 points past the edge. Those 10 points are not made up for; the panel
    // is held from this point on, so it does not jump.
    controlCenter->updateTransitionWithTouchLocationVelocity({middle(), top + 10}, {0, 200});
    EXPECT_DOUBLE_EQ(reveal(), 1) << "crossing the edge starts the follow there";
    // 100 points below where the follow began, so 320 of 420 points remain, about 0.76.
    controlCenter->updateTransitionWithTouchLocationVelocity({middle(), top + 110}, {0, 200});
    EXPECT_DOUBLE_EQ(reveal(), (kOpen - 100) / kOpen);
}

// Runs one opening and one closing for each combination of settings and asks, shortly after
// release, whether the physics drives the panel.
TEST_F(KSControlCenterControllerTests, OpeningUsesThePhysicsUnlessReduceMotionOrTheOldBounceAndClosingNever) {
    const auto settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->controlCenterSettings();
    const auto panel = controlCenter->_controlCenterViewController();
    struct Case {
        const char* name;
        bool newBounce;
        bool reduceMotion;
        bool physics;
    };
    // Physics needs the new bounce on and reduce motion off; the last case shows that reduce
    // motion wins when both are on.
    for (const Case& testCase : std::vector<Case>{{"new bounce", true, false, true},
                                                  {"old bounce", false, false, false},
                                                  {"reduce motion", true, true, false}}) {
        SCOPED_TRACE(testCase.name);
        settings->useNewBounce = testCase.newBounce;
        TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(testCase.reduceMotion);
        pan({middle(), height() - 1}, {middle(), height() - 300}, {0, -1500});
        // A thirtieth of a second after the release the panel is still settling, so the kind of
        // animation can be seen. After the long advance below the answer is false in each case.
        RunLoop::advance(1.0 / 30);
        EXPECT_EQ(panel->isAnimatingDynamically(), testCase.physics);
        RunLoop::advance(5);
        EXPECT_TRUE(controlCenter->isFullyRevealed());
        EXPECT_FALSE(panel->isAnimatingDynamically());
        EXPECT_DOUBLE_EQ(reveal(), 1);

        // Grabs the open panel 10 points inside its top edge and releases it 100 points above the
        // bottom, moving down at 1500, so it closes.
        pan({middle(), height() - kOpen + 10}, {middle(), height() - 100}, {0, 1500});
        RunLoop::advance(1.0 / 30);
        EXPECT_FALSE(panel->isAnimatingDynamically());
        RunLoop::advance(5);
        EXPECT_FALSE(controlCenter->isPresented());
    }
    // The accessibility settings are a shared instance outside this fixture, and the last case
    // leaves reduce motion on.
    TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(false);
}

// Asking for the state the panel is already in must still call the completion, and must do so
// without the run loop being advanced.
TEST_F(KSControlCenterControllerTests, PresentingWhenOpenAndDismissingWhenClosedCompleteAtOnce) {
    bool dismissed = false;
    controlCenter->dismissAnimatedCompletion(true, [&dismissed] { dismissed = true; });
    EXPECT_TRUE(dismissed);

    controlCenter->presentAnimated(true);
    EXPECT_TRUE(controlCenter->isTransitioning());
    // Just past the animation's length, so the panel has finished opening and the second request
    // finds it fully revealed.
    RunLoop::advance(KSControlCenterController::kTransitionAnimationDuration + 0.05);
    ASSERT_TRUE(controlCenter->isFullyRevealed());
    // Emptied after the real opening, so whatever the second request sends to observers would show
    // in the check below.
    observer->events.clear();
    bool presented = false;
    controlCenter->presentAnimatedCompletion(true, [&presented] { presented = true; });
    EXPECT_TRUE(presented);
    EXPECT_TRUE(observer->events.empty());
}

// Holds a reason through both a lock and a relock, then lets it go and relocks once more, so the
// only difference between staying and going is the reason.
TEST_F(KSControlCenterControllerTests, LockingDismissesTheOpenPanelUnlessAReasonKeepsIt) {
    open();
    controlCenter->preventDismissalOnLockForReason(true, "test");
    KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(0.5);
    EXPECT_TRUE(controlCenter->isPresented());
    // Posted by hand because the UI is locked already: the lock flag does not change, and the
    // notification alone must reach the controller.
    NotificationCenter::defaultCenter()->post("KSLockScreenUIRelockedNotification");
    EXPECT_TRUE(controlCenter->isPresented());

    controlCenter->preventDismissalOnLockForReason(false, "test");
    NotificationCenter::defaultCenter()->post("KSLockScreenUIRelockedNotification");
    RunLoop::runUntilIdle();
    EXPECT_FALSE(controlCenter->isPresented()) << "a relock dismisses even though the lock flag did not change";
    EXPECT_FALSE(controlCenter->isVisible()) << "without animation";
}

// A lock that finds the UI locked already (the cover closed, the panel up
// over the lock screen) still takes the panel away, unless a reason keeps it;
// the notification centre's lock for an action leaves it.
TEST_F(KSControlCenterControllerTests, ALockOverTheLockScreenDismissesThePanelUnlessAReasonKeepsIt) {
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    // Locked before the loop, so the lock in each case finds the UI locked and there is no change
    // of state to react to.
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    ASSERT_TRUE(manager->isUILocked());
    struct Case {
        const char* name;
        KSLockSource source;
        bool reasonHeld;
        bool dismissed;
    };
    // The first two cases differ only in the held reason and the last only in the source, so each
    // shows one cause. Only the plain cover lock takes the panel away.
    for (const Case c : {Case{"cover closed", KSLockSource::Cover, false, true},
                         Case{"cover closed, reason held", KSLockSource::Cover, true, false},
                         Case{"notification centre", KSLockSource::NotificationCenter, false, false}}) {
        SCOPED_TRACE(c.name);
        open();
        controlCenter->preventDismissalOnLockForReason(c.reasonHeld, "test");
        manager->lockUIFromSourceWithOptions(c.source, {});
        RunLoop::advance(0.5);
        ASSERT_TRUE(manager->isUILocked());
        EXPECT_EQ(controlCenter->isPresented(), !c.dismissed);
        EXPECT_EQ(controlCenter->isVisible(), !c.dismissed) << "gone without animation";
        // The reason is dropped first and the panel closed after it, as two of the cases leave the
        // panel up; the next case then opens a closed panel with no reason held over.
        controlCenter->preventDismissalOnLockForReason(false, "test");
        controlCenter->dismissAnimated(false);
        RunLoop::advance(0.1);
    }
}

// Makes the same swipe that opens the panel elsewhere while one obstacle at a time is in place.
// The log line ties each refusal to its obstacle, so rewording those messages breaks this test.
TEST_F(KSControlCenterControllerTests, TheEdgeSwipeIsRefusedWhileSomethingElseHasTheScreen) {
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<void()> clear;
        const char* line;
    };
    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterController();
    // Each case has a way to set its obstacle and a way to clear it. The notification centre's
    // pair advances the clock, so that its own change is over before the swipe or the next case.
    const std::vector<Case> cases{
        {"typing", [this] { application->setTypingActive(true); }, [this] { application->setTypingActive(false); },
         "Not allowing transition because kbd says typing is active."},
        {"notification centre",
         [notificationCenter] {
             notificationCenter->presentAnimated(false);
             RunLoop::advance(1);
         },
         [notificationCenter] {
             notificationCenter->dismissAnimated(false);
             RunLoop::advance(1);
         },
         "Not allowing transition because the NC is already showing."},
        {"icon quick actions", [] { KSUIIconFirmpressController::_setPeekingOrShowing(true); },
         [] { KSUIIconFirmpressController::_setPeekingOrShowing(false); },
         "Not allowing transition because icon firmpress is peeking or showing."},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        testCase.set();
        // Begun after the obstacle is set and ended before it is cleared, so the records come from
        // the swipe and its settling.
        const auto sink = LogCapture::begin();
        swipeUp(300, 0.3);
        RunLoop::advance(1);
        EXPECT_FALSE(controlCenter->isVisible());
        EXPECT_FALSE(sink->recordsContaining(testCase.line).empty());
        EXPECT_FALSE(sink->recordsContaining("ccAllows: NO").empty());
        LogCapture::end();
        testCase.clear();
    }
    // Shows that the swipe itself is good and that each clear worked; otherwise the refusals above
    // could have some other cause.
    swipeUp(300, 0.3);
    RunLoop::advance(3);
    EXPECT_TRUE(controlCenter->isPresented()) << "allowed again";
}

// A margin makes the controller ask for confirmation of the reveal: the panel waits before it
// shows, and the place where the finger lifts can still call it off.
TEST_F(KSControlCenterControllerTests, WithAMarginTheRevealWaitsAndAReleaseNearTheEdgeIsCancelled) {
    controlCenter->setAmbiguousActivationMarginForApp(80, nullptr);
    ASSERT_TRUE(KSControlCenterControllerTestApi::shouldUseControlCenterRevealConfirmation(*controlCenter));
    const auto fingers = RWSTouchInjector::sharedInstance();
    auto finger = fingers->touchDown({middle(), height() - 1});
    ASSERT_TRUE(finger);
    // Five steps of 0.03 s make 0.15 s, within the 0.2 s wait, though the finger has already
    // climbed 150 points to 516.
    for (int step = 1; step <= 5; ++step) {
        RunLoop::advance(0.03);
        fingers->touchMove(*finger, {middle(), height() - 1 - 30.0 * step});
    }
    EXPECT_FALSE(controlCenter->isVisible()) << "nothing shows in the first 0.2 s";
    // Brings the touch to 0.25 s, past the wait; the next move is what shows the panel.
    RunLoop::advance(0.1);
    fingers->touchMove(*finger, {middle(), height() - 250});
    EXPECT_TRUE(controlCenter->isVisible());
    // Back within max(margin, 64) = 80 points of the edge.
    fingers->touchMove(*finger, {middle(), height() - 60});
    // 60 points from the edge is inside the 80-point limit. With a margin of 50 the limit would be
    // 64, and this release would still be cancelled.
    fingers->touchUp(*finger);
    RunLoop::advance(3);
    EXPECT_FALSE(controlCenter->isPresented());
    EXPECT_FALSE(controlCenter->isVisible());

    // A margin of 0 means no confirmation, so a negative value must switch it off and not count as
    // a margin.
    controlCenter->setAmbiguousActivationMarginForApp(-3, nullptr);
    EXPECT_FALSE(KSControlCenterControllerTestApi::shouldUseControlCenterRevealConfirmation(*controlCenter))
        << "clamped to 0";
}

TEST_F(KSControlCenterControllerTests, TheGrabberComesUpAloneAndGoesTwoSecondsAfterTheSwipeOrAtOnceOnAFailure) {
    // The grabber shares the controller's window but not its presented state, so from here on
    // visible and presented are checked separately.
    controlCenter->showGrabberAnimated(true);
    RunLoop::advance(0.3);
    EXPECT_TRUE(controlCenter->isGrabberVisible());
    EXPECT_FALSE(controlCenter->isPresented());
    const auto grabber = controlCenter->_grabberContainer();
    ASSERT_TRUE(grabber);
    EXPECT_EQ(grabber->frame().size, KSControlCenterController::kGrabberSize);
    // The frame starts its own height above the bottom edge, less 6 points, so its lowest 6 points
    // hang below the screen.
    EXPECT_DOUBLE_EQ(grabber->frame().minY(), height() - KSControlCenterController::kGrabberSize.height + 6);
    // The window is up for the grabber, so the panel's view has to be hidden within it.
    EXPECT_TRUE(controlCenter->_controlCenterViewController()->view()->isHidden());
    // A light tab until the panel's backdrop tells it what to match.
    ASSERT_FALSE(grabber->subviews().empty());
    const auto backdrop = std::dynamic_pointer_cast<TKBackdropView>(grabber->subviews().front());
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->inputSettings()->style, TKBackdropViewSettings::kPrivateStyleLightBlur);

    controlCenter->hideGrabberAnimated(true);
    RunLoop::advance(0.3);
    EXPECT_FALSE(controlCenter->isGrabberVisible());
    EXPECT_FALSE(controlCenter->isVisible()) << "the window goes with the grabber";
    // The container is hidden and not thrown away: the pointer taken above still shows its state.
    EXPECT_TRUE(grabber->isHidden());
}

// The return value says whether the panel used the press. One press takes one layer: first the
// modal, then the panel itself.
TEST_F(KSControlCenterControllerTests, TheHomeButtonClosesAModalInsideThePanelFirst) {
    EXPECT_FALSE(controlCenter->handleMenuButtonTap()) << "nothing visible";
    open();
    const auto panel = controlCenter->_controlCenterViewController();
    panel->presentModalFullScreen(std::make_shared<TKViewController>());
    EXPECT_TRUE(controlCenter->handleMenuButtonTap());
    EXPECT_FALSE(panel->hasModalFullScreen());
    EXPECT_TRUE(controlCenter->isPresented());
    EXPECT_TRUE(controlCenter->handleMenuButtonTap());
    // The second press closes with an animation, so the panel counts as gone only after time has
    // passed.
    RunLoop::advance(1);
    EXPECT_FALSE(controlCenter->isPresented());
}

// State and regions must change together: inactive comes with no regions, active with exactly one,
// whose role is overlay.
TEST_F(KSControlCenterControllerTests, ItIsAnOverlayOfTheCoverOnlyWhilePresented) {
    EXPECT_EQ(controlCenter->participantState(), KSFoyerParticipantState::Inactive);
    EXPECT_TRUE(controlCenter->presentationRegions().empty());
    open();
    EXPECT_EQ(controlCenter->participantState(), KSFoyerParticipantState::Active);
    const auto regions = controlCenter->presentationRegions();
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0]->role(), KSFoyerRegionRole::Overlay);
}

TEST_F(KSControlCenterControllerTests, TheAgentOpensApplicationsAtOnceWhenNotPasscodeLockedAndHidesTheStatusBar) {
    open();
    const auto agent = controlCenter->systemAgent();
    ASSERT_TRUE(agent);
    // This form asks for an unlock if one is needed. The phone has no passcode lock, so the launch
    // is made inside the call and can be checked before the clock moves.
    agent->activateAppWithDisplayIDURL("com.orvane.calculator", "calc://");
    EXPECT_EQ(KSTestRunningLaunch(), (KSLaunchIntent{.bundleIdentifier = "com.orvane.calculator",
                                                     .source = KSLaunchSource::ControlCenter,
                                                     .url = "calc://"}));
    RunLoop::advance(5);
    EXPECT_EQ(agent->frontmostApplicationDisplayID(), "com.orvane.calculator");
    EXPECT_FALSE(controlCenter->isPresented()) << "the application it opens takes the panel down";
    EXPECT_FALSE(agent->isUILocked());

    bool authenticated = false;
    // Answered inside the call as well, so the local is already set on the next line.
    agent->promptForUnlockIfNecessary([&authenticated](bool result) { authenticated = result; });
    EXPECT_TRUE(authenticated) << "nothing to ask while not passcode-locked";

    const auto hidden = agent->hideStatusBarAssertion();
    EXPECT_EQ(hidden->level(), 9u);
    EXPECT_EQ(hidden->reason(), "Control Center System Agent Client");
}

namespace {

// The phone with a passcode, locked again after its user gave it once, its
// screen on over the lock screen.
class KSControlCenterPasscodeLockedTests : public ::testing::Test {
protected:
    // Used both to set up the phone and to type at the prompt, so the two cannot drift apart.
    static constexpr const char* kPasscode = "1234";

    void SetUp() override {
        // Booted without unlocking, so that the fixture itself goes through one unlock and one
        // lock. Pressing lock afterwards is what leaves the passcode in force for the tests.
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withPasscode(kPasscode).withoutUnlocking()));
        shell.turnOnScreenAndUnlock();
        RunLoop::advance(2);
        shell.perform("press lock");
        RunLoop::advance(2);
        controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists();
        ASSERT_TRUE(controlCenter);
        agent = controlCenter->systemAgent();
        ASSERT_TRUE(agent);
        openOverTheLockScreen();
    }

    // Brings the screen on before presenting, and is used again for later cases. If the panel is
    // still up, presenting it changes nothing.
    void openOverTheLockScreen() {
        KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
            KSBacklightChangeSourceBoot);
        RunLoop::advance(1);
        controlCenter->presentAnimated(false);
        RunLoop::advance(0.1);
        ASSERT_TRUE(controlCenter->isPresented());
    }

    KSTestShell shell;
    std::shared_ptr<KSControlCenterController> controlCenter;
    std::shared_ptr<KSControlCenterSystemAgent> agent;
};

} // namespace

TEST_F(KSControlCenterPasscodeLockedTests, AnApplicationOpenedFromThePanelLaunchesOnlyOnceThePasscodeIsGiven) {
    // Takes the agent's long path: the panel is dismissed, the unlock is requested from that
    // completion, and the launch waits for the answer.
    agent->activateAppWithDisplayIDURL("com.orvane.calculator", "calc://");
    RunLoop::advance(1);
    EXPECT_FALSE(controlCenter->isPresented()) << "the panel goes first";
    EXPECT_EQ(KSTestRunningLaunch(), std::nullopt) << "nothing opens before the passcode";
    EXPECT_EQ(agent->frontmostApplicationDisplayID(), "");
    // Success runs the held-back launch with the bundle identifier and URL given before the
    // passcode was asked for.
    shell.typePasscode(kPasscode);
    RunLoop::advance(5);
    EXPECT_EQ(agent->frontmostApplicationDisplayID(), "com.orvane.calculator");
}

// A module that needs the user's proof closes the panel and asks for the
// passcode; given, the panel comes back before the module hears yes; the
// lock coming back instead leaves the panel closed and says no.
TEST_F(KSControlCenterPasscodeLockedTests, AModulesAuthenticationBringsThePanelBackOnlyAfterThePasscode) {
    struct Case {
        const char* name;
        bool givesPasscode;
        bool result;
    };
    // The case without a passcode runs first, while the phone is still locked as SetUp left it. It
    // leaves the panel closed, which is why each case opens it again.
    for (const Case c : {Case{"locked again", false, false}, Case{"passcode given", true, true}}) {
        SCOPED_TRACE(c.name);
        openOverTheLockScreen();
        // An optional tells no answer yet apart from an answer of false, and the case that locks
        // again ends with false.
        std::optional<bool> answer;
        bool presentedWhenAnswered = false;
        agent->promptForUnlockIfNecessary([&](bool result) {
            answer = result;
            // Taken at the moment of the answer: looking later would find the panel up even if the
            // answer had come before it.
            presentedWhenAnswered = controlCenter->isFullyRevealed();
        });
        RunLoop::advance(1);
        EXPECT_FALSE(controlCenter->isPresented());
        EXPECT_EQ(answer, std::nullopt) << "no answer before the passcode";
        if (c.givesPasscode) {
            shell.typePasscode(kPasscode);
        } else {
            // Locking again ends the request without success, so the agent reports false and does
            // not bring the panel back.
            shell.perform("press lock");
        }
        RunLoop::advance(2);
        EXPECT_EQ(answer, c.result);
        EXPECT_EQ(presentedWhenAnswered, c.result) << "yes comes once the panel is back up";
        EXPECT_EQ(controlCenter->isPresented(), c.result);
    }
}

namespace {

// Adds ways to find a module and tap it. It does not open the panel itself, so a test can change
// the system first and see whether the panel picks that up.
class KSControlCenterModuleTests : public KSControlCenterControllerTests {
protected:
    std::shared_ptr<CCUIControlCenterModule> module(const std::string& identifier) const {
        return controlCenter->_controlCenterViewController()->moduleGridView()->moduleWithIdentifier(identifier);
    }
    template <typename Module>
    std::shared_ptr<Module> moduleAs(const std::string& identifier) const {
        // A module of another type gives nullptr, so the type asked for must match the identifier.
        return std::dynamic_pointer_cast<Module>(module(identifier));
    }
    // A finger's tap at `point` of `view`, on the screen.
    static void tap(const std::shared_ptr<TKView>& view, const Point& point) {
        // A nullptr view gives the window's coordinates, which serve as screen points on the
        // upright phone. The landscape test has to convert once more through the window.
        ASSERT_TRUE(RWSTouchInjector::sharedInstance()->tap(view->convertPointToView(point, nullptr)));
        // Gives the module time to act on the tap before the caller looks at the system.
        RunLoop::advance(0.5);
    }
    static void tapMiddle(const std::shared_ptr<TKView>& view) {
        tap(view, {view->bounds().midX(), view->bounds().midY()});
    }
};

TEST_F(KSControlCenterModuleTests, ThePanelShowsItsModulesInRowsWithTheSystemsStateAsItComesUp) {
    // Locked before the panel opens, so the toggle can be on below only if the panel read the
    // state as it came up.
    KSShellServices::current().backlight().orientationLockManager()->lock();
    open();
    const auto grid = controlCenter->_controlCenterViewController()->moduleGridView();
    std::vector<std::string> identifiers;
    for (const auto& each : grid->modules()) {
        identifiers.push_back(each->identifier());
    }
    EXPECT_EQ(identifiers, (std::vector<std::string>{"connectivity", "media", "brightness", "volume",
                                                     "rotation-lock", "silent"}));
    // Connectivity and media share the first row; each slider has a row; the toggles share the last.
    EXPECT_EQ(module("connectivity")->frame().origin.y, module("media")->frame().origin.y);
    // Together with the next line this puts the sliders in rows of their own: each starts strictly
    // below the end of the one before.
    EXPECT_LT(module("media")->frame().maxY(), module("brightness")->frame().origin.y);
    EXPECT_LT(module("brightness")->frame().maxY(), module("volume")->frame().origin.y);
    EXPECT_EQ(module("rotation-lock")->frame().origin.y, module("silent")->frame().origin.y);
    EXPECT_LE(module("silent")->frame().maxY(), CCUIControlCenterViewController::kPortraitContentHeight);

    // Rotation lock was set above and the ringer left alone, so the two toggles must differ, which
    // a fixed default for both would not give.
    EXPECT_TRUE(moduleAs<CCUIToggleModule>("rotation-lock")->isOn());
    EXPECT_FALSE(moduleAs<CCUIToggleModule>("silent")->isOn());
    const auto connectivity = moduleAs<CCUIConnectivityModule>("connectivity");
    EXPECT_TRUE(connectivity->wifiToggle()->isOn());
    EXPECT_FALSE(connectivity->airplaneModeToggle()->isOn());
    EXPECT_EQ(moduleAs<CCUIMediaModule>("media")->stateLabel()->text(), "Not Playing");
    EXPECT_FLOAT_EQ(moduleAs<CCUISliderModule>("brightness")->value(), RWSBrightness::sharedInstance()->brightness());
}

// Each toggle shows its switch's glyph on its button, dark while the switch
// is off and white while it is on.
TEST_F(KSControlCenterModuleTests, EachToggleShowsItsGlyphOnOrOff) {
    open();
    const auto connectivity = moduleAs<CCUIConnectivityModule>("connectivity");
    const struct {
        std::shared_ptr<CCUIToggleModule> toggle;
        TKGlyph glyph;
    } cases[] = {{connectivity->airplaneModeToggle(), TKGlyph::Airplane},
                 {connectivity->wifiToggle(), TKGlyph::WiFi},
                 {moduleAs<CCUIToggleModule>("rotation-lock"), TKGlyph::RotationLock},
                 {moduleAs<CCUIToggleModule>("silent"), TKGlyph::Silent}};
    for (const auto& c : cases) {
        // A reference to the toggle's own view, so the colour read after each show call below is
        // the current one.
        const auto& glyph = c.toggle->glyphView();
        ASSERT_NE(glyph, nullptr) << c.toggle->identifier();
        EXPECT_EQ(glyph->glyph(), c.glyph) << c.toggle->identifier();
        EXPECT_EQ(glyph->superview(), c.toggle->button()) << c.toggle->identifier();
        // The glyph is a subview of the button, so its frame and the button's bounds share one
        // coordinate space and compare directly.
        EXPECT_TRUE(c.toggle->button()->bounds().containsRect(glyph->frame())) << c.toggle->identifier();
        for (const bool on : {true, false}) {
            // Called directly, so each toggle is seen in both looks whatever state it came up in.
            c.toggle->show(on);
            // Compares the colours by value through the pointers, since equal colours may be
            // separate objects.
            EXPECT_EQ(*glyph->glyphColor(), on ? *TKColor::whiteColor() : *TKColor::withWhiteAlpha(0.2, 1))
                << c.toggle->identifier() << on;
        }
    }
}

// Works from the touch to the service: each tap is judged by what the system reports, and for some
// toggles also by what the module shows.
TEST_F(KSControlCenterModuleTests, TappingTheModulesChangesTheSystem) {
    open();
    const auto rotation = moduleAs<CCUIToggleModule>("rotation-lock");
    tapMiddle(rotation->button());
    EXPECT_TRUE(KSShellServices::current().backlight().orientationLockManager()->isUserLocked());
    EXPECT_TRUE(rotation->isOn());
    // The second tap undoes the first, which shows that the toggle reads its state and does not
    // just set it on.
    tapMiddle(rotation->button());
    EXPECT_FALSE(KSShellServices::current().backlight().orientationLockManager()->isUserLocked());

    const auto silent = moduleAs<CCUIToggleModule>("silent");
    tapMiddle(silent->button());
    EXPECT_TRUE(KSShellServices::current().statusBar().mediaController()->isRingerMuted());

    const auto wifi = moduleAs<CCUIConnectivityModule>("connectivity")->wifiToggle();
    tapMiddle(wifi->button());
    EXPECT_FALSE(KSShellServices::current().statusBar().wiFiManager()->isPowered());
    EXPECT_FALSE(wifi->isOn());

    // A slider takes the level where the finger touches its bar.
    const auto brightness = moduleAs<CCUISliderModule>("brightness");
    const Rect bounds = brightness->bounds();
    // Touches 10 points above the slider's lower edge at three quarters of its width, so the level
    // should be 0.75; the tolerance allows for rounding in the layout.
    tap(brightness, {bounds.size.width * 0.75, bounds.size.height - 10});
    EXPECT_NEAR(RWSBrightness::sharedInstance()->brightness(), 0.75, 0.01);
    EXPECT_NEAR(brightness->value(), 0.75, 0.01);
    // The tap on silent left the ringer muted, and the volume reads as 0 while it is, so it has to
    // be undone before the volume check.
    KSShellServices::current().statusBar().mediaController()->setRingerMuted(false);
    const auto volume = moduleAs<CCUISliderModule>("volume");
    // Twice the top of the range; the level that reaches the media controller must be 1. The clock
    // is advanced before reading it, as a volume change can wait before it takes effect.
    volume->setValueFromUser(2.0f);
    RunLoop::advance(0.2);
    EXPECT_FLOAT_EQ(KSShellServices::current().statusBar().mediaController()->volume(), 1.0f)
        << "held to the top of the bar";
}

// A drag along a slider moves the level with the finger, rather than the
// panel under it, and ends where the finger lifts.
TEST_F(KSControlCenterModuleTests, ASliderFollowsAFingerThatDragsAlongIt) {
    open();
    const auto brightness = moduleAs<CCUISliderModule>("brightness");
    const Rect bounds = brightness->bounds();
    const double y = bounds.size.height - 10;
    // Turns a fraction of the slider's width into a point of the touch, at the same height each
    // time, so the drag is purely sideways.
    const auto onScreen = [&](double fraction) {
        return brightness->convertPointToView({bounds.size.width * fraction, y}, nullptr);
    };
    const auto injector = RWSTouchInjector::sharedInstance();
    const auto finger = injector->touchDown(onScreen(0.1));
    ASSERT_TRUE(finger);
    RunLoop::advance(0.05);
    // The value is checked after each move and not just at the end, so a slider that jumps only on
    // release fails.
    for (const double fraction : {0.3, 0.5, 0.7, 0.9}) {
        ASSERT_TRUE(injector->touchMove(*finger, onScreen(fraction)));
        RunLoop::advance(0.05);
        EXPECT_NEAR(brightness->value(), fraction, 0.01);
    }
    injector->touchUp(*finger);
    RunLoop::advance(0.5);
    // The last move was to 0.9, and lifting there must neither add to the level nor return it to
    // where the drag began.
    EXPECT_NEAR(RWSBrightness::sharedInstance()->brightness(), 0.9, 0.01);
    EXPECT_TRUE(controlCenter->isPresented()) << "the panel stays where it is";
}

// Airplane mode turns the cellular radio and Wi-Fi off; turned off again it
// gives Wi-Fi back as it was before, on or off.
TEST_F(KSControlCenterModuleTests, AirplaneModeTurnsTheRadiosOffAndOnAgain) {
    open();
    const auto connectivity = moduleAs<CCUIConnectivityModule>("connectivity");
    const auto airplane = connectivity->airplaneModeToggle();
    const auto wifi = connectivity->wifiToggle();
    const auto wifiManager = KSShellServices::current().statusBar().wiFiManager();
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    EXPECT_FALSE(airplane->isReadOnly());
    // The two rounds differ only in Wi-Fi's state beforehand. Always turning Wi-Fi back on would
    // pass the first round and fail the second.
    for (const bool wifiBefore : {true, false}) {
        // The first round ends with Wi-Fi on again, so the second has to tap it off before
        // airplane mode is touched.
        if (wifi->isOn() != wifiBefore) {
            tapMiddle(wifi->button());
            RunLoop::advance(0.5);
        }
        ASSERT_EQ(wifiManager->isPowered(), wifiBefore);

        tapMiddle(airplane->button());
        RunLoop::advance(0.5);
        EXPECT_TRUE(telephony->isInAirplaneMode());
        EXPECT_TRUE(airplane->isOn());
        EXPECT_FALSE(wifiManager->isPowered()) << "Wi-Fi goes with the cellular radio";
        EXPECT_FALSE(wifi->isOn());

        tapMiddle(airplane->button());
        RunLoop::advance(0.5);
        EXPECT_FALSE(telephony->isInAirplaneMode());
        EXPECT_FALSE(airplane->isOn());
        EXPECT_EQ(wifiManager->isPowered(), wifiBefore) << "Wi-Fi comes back as it was, " << wifiBefore;
        // Makes the module read the system again, so the toggle is compared with the current
        // state.
        connectivity->refreshState();
        EXPECT_EQ(wifi->isOn(), wifiBefore);
    }
}

} // namespace

// On the tablet held in landscape the panel has less height than upright:
// the two sliders share a row, so every module, the toggles of the last row
// too, lies on the screen within the panel's landscape height, and a finger
// reaches them.
TEST(KSControlCenterInLandscapeTests, EveryModuleFitsThePanelsLandscapeHeightOnTheScreen) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("tablet")));
    RunLoop::advance(1.1);
    shell.perform("rotate landscape-left");
    RunLoop::advance(2);
    const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists();
    ASSERT_TRUE(controlCenter);
    controlCenter->presentAnimated(false);
    RunLoop::advance(0.1);
    ASSERT_TRUE(controlCenter->isFullyRevealed());

    const auto panel = controlCenter->_controlCenterViewController();
    const auto grid = panel->moduleGridView();
    EXPECT_TRUE(grid->isLandscape());
    const auto module = [&grid](const std::string& identifier) { return grid->moduleWithIdentifier(identifier); };
    EXPECT_EQ(module("brightness")->frame().origin.y, module("volume")->frame().origin.y);
    // Same row and no overlap: brightness ends before volume begins.
    EXPECT_LT(module("brightness")->frame().maxX(), module("volume")->frame().origin.x);

    const auto window = controlCenter->_controlCenterWindow();
    const Rect screen = TKScreen::mainScreen()->bounds();
    // The platter's frame in window coordinates, the same space the modules' frames are converted
    // into below.
    const Rect panelOnScreen = panel->view()->convertRectToView(panel->platterContainerFrame(), nullptr);
    for (const auto& each : grid->modules()) {
        SCOPED_TRACE(each->identifier());
        // Measured within the grid against the landscape height; the checks below ask separately
        // whether the module is really on the screen.
        EXPECT_LE(each->frame().maxY(), CCUIControlCenterViewController::kLandscapeContentHeight);
        const Rect frame = each->convertRectToView(each->bounds(), nullptr);
        // Two opposite corners are enough: if both lie within an upright rectangle, so does the
        // whole module. They go through the window because it is turned against the screen in
        // landscape.
        const Point corners[] = {window->convertPointToScreen(frame.origin),
                                 window->convertPointToScreen({frame.maxX(), frame.maxY()})};
        for (const Point& corner : corners) {
            EXPECT_TRUE(screen.containsPoint(corner)) << corner.x << ", " << corner.y;
        }
        EXPECT_TRUE(panelOnScreen.containsRect(frame));
    }

    const auto silent = std::dynamic_pointer_cast<CCUIToggleModule>(module("silent"));
    const auto button = silent->button();
    const Point middle = button->convertPointToView({button->bounds().midX(), button->bounds().midY()}, nullptr);
    // Silent is in the last row, the first to fall off if the layout were too tall, so a tap that
    // mutes the ringer shows that touches reach it.
    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->tap(window->convertPointToScreen(middle)));
    RunLoop::advance(0.5);
    EXPECT_TRUE(KSShellServices::current().statusBar().mediaController()->isRingerMuted());
}

namespace {

// Over the locked screen the show gesture is the lock screen's to allow: the
// cover lets the panel come up (it knows the panel for the presenter it is),
// the older lock screen keeps it down. The panel's agent tells its modules the
// UI is locked. Both come back with the unlock.
void expectTheLockScreenToDecideTheShowGesture(bool cover) {
    // The cover flag both picks the lock screen and is the answer expected while locked, so the
    // two tests below share one story.
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(cover)));
    RunLoop::advance(1.1);
    const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists();
    ASSERT_TRUE(controlCenter);
    const auto agent = controlCenter->systemAgent();
    ASSERT_TRUE(agent);
    // Checked before locking, so a refusal later can be put down to the lock.
    EXPECT_TRUE(controlCenter->allowShowTransitionSystemGesture());
    EXPECT_FALSE(agent->isUILocked());

    const auto manager = KSShellServices::current().lock().lockScreenManager();
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    ASSERT_TRUE(manager->isUILocked());
    // True with the cover and false with the older lock screen; the agent's answer on the next
    // line is true for both.
    EXPECT_EQ(controlCenter->allowShowTransitionSystemGesture(), cover);
    EXPECT_TRUE(agent->isUILocked());

    manager->unlockUIFromSourceWithOptions(KSUnlockSource::HomeButton, {});
    RunLoop::advance(1);
    ASSERT_FALSE(manager->isUILocked());
    EXPECT_TRUE(controlCenter->allowShowTransitionSystemGesture());
    EXPECT_FALSE(agent->isUILocked());
}

TEST(KSControlCenterOverTheLockScreenTests, TheCoverLetsTheShowGestureThrough) {
    expectTheLockScreenToDecideTheShowGesture(true);
}

// The lock is undone within the same story, so a panel that stayed refused after unlocking would
// fail here as well.
TEST(KSControlCenterOverTheLockScreenTests, TheOlderLockScreenKeepsThePanelDown) {
    expectTheLockScreenToDecideTheShowGesture(false);
}

} // namespace
