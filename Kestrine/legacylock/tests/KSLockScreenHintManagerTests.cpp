/*
 * Checks how the hint manager chooses which controller a touch on the lock screen belongs to, and
 * how a press or tap then runs from hint to rest. The first tests use the manager alone, with a
 * fake controller, for registration, priority order and state names. The others boot a shell, lock
 * it through the fixture's lock(), inject touches at computed points and read the manager's
 * gesture state after measured steps of time. lock() has to run before view and hints are used,
 * because it is what fills them.
 */
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenBounceAnimator.h"
#include "legacylock/KSLockScreenHintManager.h"

#include "controlcenter/KSControlCenterController.h"
#include "legacylock/KSLockScreenSlideUpToAppController.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewController.h"
#include "legacylock/KSSlideUpAppGrabberView.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "telephony/KSTelephonyManager.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "dispatch/RunLoop.h"
#include "toolkit/TKEventInjector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using State = KSLockScreenHintGestureState;

// A sheet that answers only the required operations, or every optional one.
class FakePresenting final : public Object, public KSCoordinatedPresenting {
public:
    explicit FakePresenting(bool answersGuestOperations) : _answers(answersGuestOperations) {}
    // Both fakes give the same identifier, so only their answer about the operations can explain
    // why one is registered and the other is not.
    std::int64_t coordinatedPresentingControllerIdentifier() const override { return 5; }
    double hintDisplacement() const override { return 24; }
    std::uint64_t hintEdge() const override { return 2; }
    bool isPresentingControllerTransitioning() const override { return false; }
    // The presentation counts as begun at once, within the call. The handler is tested first
    // because calling an empty std::function throws.
    void beginPresentationWithTouchLocationPresentationBegunHandler(const Point&, std::function<void()> h) override {
        if (h)
            h();
    }
    void updateTransitionWithTouchLocationVelocity(const Point&, const Point&) override {}
    // Ends at once and reports success whatever the velocity or the cancelled flag, so a caller
    // never has to wait for an animation.
    void endTransitionWithVelocityWasCancelledCompletion(const Point&, bool, std::function<void(bool)> c) override {
        if (c)
            c(true);
    }
    void abortAnimatedTransition() override {}
    // The operation asked about is ignored: one flag answers for them all. This answer is what
    // decides whether the manager accepts the fake.
    bool respondsToCoordinatedPresentingOperation(KSCoordinatedPresentingOperation) const override { return _answers; }
    std::shared_ptr<KSPresentingDelegate> presentingDelegate() const override { return _delegate.lock(); }
    void setPresentingDelegate(const std::shared_ptr<KSPresentingDelegate>& delegate) override { _delegate = delegate; }

private:
    bool _answers;
    // Held weakly, so a controller does not keep its delegate alive; presentingDelegate() gives
    // null once the delegate is gone.
    std::weak_ptr<KSPresentingDelegate> _delegate;
};

} // namespace

TEST(KSLockScreenHintManagerTests, OnlyControllersThatAnswerTheGuestOperationsAreRegisteredAndOnlyOnce) {
    const auto manager = KSLockScreenHintManager::create();
    const auto plain = std::make_shared<FakePresenting>(false);
    const auto guest = std::make_shared<FakePresenting>(true);

    // The refusal is silent: the call returns nothing, so the registration has to be asked for
    // afterwards.
    manager->addCoordinatedPresentingController(plain);
    EXPECT_FALSE(manager->isCoordinatedPresentingControllerRegistered(plain.get()));

    manager->addCoordinatedPresentingController(guest);
    EXPECT_TRUE(manager->isCoordinatedPresentingControllerRegistered(guest.get()));
    EXPECT_EQ(guest->presentingDelegate(), manager) << "the manager hears the controller's own gestures";
    manager->addCoordinatedPresentingController(guest);
    manager->removeCoordinatedPresentingController(guest);
    EXPECT_FALSE(manager->isCoordinatedPresentingControllerRegistered(guest.get()))
        << "a second registration was refused, so one removal is enough";
    manager->removeCoordinatedPresentingController(plain); // unregistered: nothing happens
}

// The answer is 1 when the first identifier goes before the second, -1 when it goes after, and 0
// for a tie. So 6 against 3 gives 1, because 6 stands third and 3 fourth, although 6 is the larger
// number. 9 against 5 gives -1, because 9 is not in the order, and 8 against 9 gives 0, because
// neither is.
TEST(KSLockScreenHintManagerTests, ControllersCompareByThePriorityOrder) {
    struct Case {
        std::int64_t a, b;
        int answer;
    };
    // The order is 1, 2, 6, 3, 4, 5; an identifier outside it comes last.
    for (const Case& c : std::vector<Case>{{6, 3, 1}, {3, 6, -1}, {4, 5, 1}, {1, 2, 1}, {5, 1, -1},
                                            {9, 5, -1}, {5, 9, 1}, {8, 9, 0}}) {
        EXPECT_EQ(KSLockScreenHintManager::compareControllerIdentifiers(c.a, c.b), c.answer) << c.a << " vs " << c.b;
    }
}

TEST(KSLockScreenHintManagerTests, GestureStatesHaveTheirNames) {
    EXPECT_EQ(KSLockScreenHintGestureStateName(0), "KSLockScreenHintGestureStateNone");
    EXPECT_EQ(KSLockScreenHintGestureStateName(4), "KSLockScreenHintGestureStatePressed");
    EXPECT_EQ(KSLockScreenHintGestureStateName(9), "KSLockScreenHintGestureStateCancellingPan");
    // 10 and -1 lie just outside the valid range of 0 to 9, so both ends of the range check are
    // covered.
    EXPECT_EQ(KSLockScreenHintGestureStateName(10), "[Invalid]");
    EXPECT_EQ(KSLockScreenHintGestureStateName(-1), "[Invalid]");
}

namespace {

// The shell with the older lock screen up, on its main page.
class KSLockScreenHintsInTheShellTests : public testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(false)));
        manager = KSShellServices::current().lock().lockScreenManager();
        controller = std::dynamic_pointer_cast<KSLockScreenViewController>(manager->lockScreenViewController());
        ASSERT_TRUE(controller);
    }

    // Kept apart from SetUp so that a test can set a passcode or lost mode first; both have to be
    // in place when the screen locks.
    void lock() {
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        RunLoop::advance(1);
        ASSERT_TRUE(manager->isUILocked());
        ASSERT_EQ(KSWorkspaceActiveAlert(), controller);
        // Moves to the main page without animation, so the touches that follow land there and not
        // on the passcode page.
        controller->setPasscodeLockVisibleAnimated(false, false);
        // The view is fetched after each lock and not in SetUp, because unlocking releases it.
        view = controller->lockScreenViewIfLoaded();
        ASSERT_TRUE(view);
        hints = controller->lockScreenHintManager();
        ASSERT_TRUE(hints);
    }

    // A finger down at `location` of the page, held 0.05 seconds.
    long touchThePageAt(const Point& location) const {
        const auto finger = TKEventInjector::sharedInstance()->touchDown(location);
        EXPECT_TRUE(finger);
        RunLoop::advance(0.05);
        return finger.value_or(0);
    }
    // Above the stretch between the date and slide to unlock, where a press plays a moving photo.
    long touchThePage() const {
        // Ten points above the top edge of the photo's zone, in the middle of its width. The point
        // is derived from the zone, so it follows the layout.
        const Rect zone = view->shimraGestureZone();
        return touchThePageAt({zone.midX(), zone.minY() - 10});
    }

    // A frame is given in the superview's coordinates, so the conversion starts from the
    // superview. For example, a 40 by 40 frame at (10, 20) in a superview that lies at (300, 500)
    // on the page has its centre at (330, 540).
    Point centre(const std::shared_ptr<TKView>& v) const {
        const Rect frame = v->superview()->convertRectToView(v->frame(), view);
        return {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    }

    KSTestShell shell;
    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSLockScreenViewController> controller;
    std::shared_ptr<KSLockScreenView> view;
    std::shared_ptr<KSLockScreenHintManager> hints;
};

} // namespace

TEST_F(KSLockScreenHintsInTheShellTests, TheLockScreenHandsItsViewAndControllersToTheHintManager) {
    lock();
    EXPECT_EQ(hints->lockScreenView(), view);
    EXPECT_TRUE(hints->isGestureHandlingEnabled());
    ASSERT_TRUE(hints->tapGesture() && hints->longPressGesture() && hints->panGesture());
    EXPECT_EQ(hints->tapGesture()->view(), view);
    // The page is a presenting controller in its own right, registered like the camera: it is what
    // bounces when no other controller claims the touch.
    EXPECT_TRUE(hints->isCoordinatedPresentingControllerRegistered(view.get()));
    const auto camera = controller->lockScreenCameraController();
    ASSERT_TRUE(camera) << "the phone has a camera";
    EXPECT_TRUE(hints->isCoordinatedPresentingControllerRegistered(camera.get()));
    // Identifiers 2 and 6 stand second and third in the priority order, so the camera goes before
    // the bottom left app.
    EXPECT_EQ(camera->coordinatedPresentingControllerIdentifier(), 2);
    ASSERT_TRUE(view->grabbers().cameraGrabberView()) << "the camera's grabber is on the main page";
    EXPECT_TRUE(view->grabbers().cameraGrabberView()->grabberImage()) << "drawn with the camera picture";
    EXPECT_EQ(controller->lockScreenBottomLeftAppController()->coordinatedPresentingControllerIdentifier(), 6);

    manager->unlockUIFromSourceWithOptions(KSUnlockSource::Passcode, {});
    // The fixture still holds the hint manager, so it outlives the view and can be asked what it
    // kept.
    RunLoop::advance(2);
    EXPECT_FALSE(hints->lockScreenView()) << "the released view takes the gestures with it";
    EXPECT_TRUE(hints->gestures().empty());
}

TEST_F(KSLockScreenHintsInTheShellTests, ATouchPicksTheControllerOfItsZone) {
    lock();
    const auto camera = controller->lockScreenCameraController();
    ASSERT_TRUE(view->grabbers().cameraGrabberView());
    EXPECT_EQ(hints->controllerForLocation(centre(view->grabbers().cameraGrabberView()), false), camera);
    const Size size = view->bounds().size;
    // Above the date's bottom the page bounces itself, but the stretch down to
    // slide to unlock is the moving photo's; the bottom zone left of the
    // camera belongs to the control centre, which the older lock screen never
    // lets a hint present, so the page takes it.
    const Rect photo = view->shimraGestureZone();
    // The view is compared through its KSCoordinatedPresenting base, the type in which the manager
    // gives its answer.
    EXPECT_EQ(hints->controllerForLocation({size.width / 2, photo.minY() - 10}, false).get(),
              static_cast<KSCoordinatedPresenting*>(view.get()));
    // In the photo's zone no controller is chosen at all, not even the page. The test of a touch
    // on a moving photo relies on this.
    EXPECT_EQ(hints->controllerForLocation({photo.midX(), photo.midY()}, false), nullptr);
    EXPECT_EQ(hints->controllerForLocation({20, size.height - 5}, false).get(),
              static_cast<KSCoordinatedPresenting*>(view.get()));
}

TEST_F(KSLockScreenHintsInTheShellTests, AQuickTapOnThePageBouncesItAsItsOwnTapAndShowsNoPressHint) {
    lock();
    // The finger was down for 0.05 s when it lifts, which is too short for the press hint and so
    // counts as a tap.
    TKEventInjector::sharedInstance()->touchUp(touchThePage());
    RunLoop::advance(0.01);
    // The page bounces with its own tap, which the manager follows as a guest gesture.
    EXPECT_EQ(hints->gestureState(), State::Tapped);
    // The gesture belongs to the page and the manager only follows it, so the state, the guest
    // flag and the active controller have to agree.
    EXPECT_TRUE(hints->guestGestureActive());
    EXPECT_EQ(hints->activeController().get(), static_cast<KSCoordinatedPresenting*>(view.get()));
    EXPECT_TRUE(view->bounceAnimator()->isAnimating()) << "the page bounces";
    EXPECT_NE(hints->gestureState(), State::Pressing) << "no press hint";
    // Long enough for the whole bounce to run out, so the check is on the state at rest and not on
    // a moment of the animation.
    RunLoop::advance(15);
    EXPECT_FALSE(view->bounceAnimator()->isAnimating());
    EXPECT_EQ(hints->gestureState(), State::None) << "the bounce's end resets the sequence";
}

TEST_F(KSLockScreenHintsInTheShellTests, ATouchWhereAMovingPhotoPlaysNeitherHintsNorBouncesThePage) {
    lock();
    const Rect zone = view->shimraGestureZone();
    // With an empty zone there would be no photo to touch, and the checks below would prove
    // nothing.
    ASSERT_GT(zone.size.height, 0);
    ASSERT_TRUE(zone.containsPoint({zone.midX(), zone.midY()}));
    const long finger = touchThePageAt({zone.midX(), zone.midY()});
    // The finger has now been down for 0.25 s. On the page outside the zone the press hint is
    // already showing after 0.15 s, so its absence here comes from the place and not from too
    // short a touch.
    RunLoop::advance(0.2);
    EXPECT_EQ(hints->gestureState(), State::None) << "no press hint either";
    TKEventInjector::sharedInstance()->touchUp(finger);
    RunLoop::advance(0.01);
    EXPECT_FALSE(view->bounceAnimator()->isAnimating());
    EXPECT_EQ(hints->gestureState(), State::None);
}

TEST_F(KSLockScreenHintsInTheShellTests, AHeldTouchShowsThePressHintAndLiftingItResetsTheSequence) {
    lock();
    const long finger = touchThePage();
    EXPECT_EQ(hints->gestureState(), State::None) << "within the tap period nothing is hinted yet";
    // 0.15 s since the finger went down: the tap period is over and the hint has begun. After
    // another second it has settled into Pressed.
    RunLoop::advance(0.1);
    EXPECT_EQ(hints->gestureState(), State::Pressing);
    RunLoop::advance(1);
    EXPECT_EQ(hints->gestureState(), State::Pressed);
    TKEventInjector::sharedInstance()->touchUp(finger);
    // Just after the lift the hint is still on its way back. Only when that is done, within the
    // 0.3 s below, do the state and the active controller clear.
    RunLoop::advance(0.01);
    EXPECT_EQ(hints->gestureState(), State::EndingPress);
    RunLoop::advance(0.3);
    EXPECT_EQ(hints->gestureState(), State::None);
    EXPECT_FALSE(hints->activeController());
}

TEST_F(KSLockScreenHintsInTheShellTests, InLostModeTheHintManagerIsNeverEnabled) {
    // Set before lock(), because the hint manager is given its view as the screen locks. Here it
    // gets none, and so it stays disabled.
    manager->setInLostMode(true);
    lock();
    EXPECT_FALSE(hints->lockScreenView());
    EXPECT_FALSE(hints->isGestureHandlingEnabled());
    // Put back at the end so that the mode does not outlast the test.
    manager->setInLostMode(false);
}

TEST_F(KSLockScreenHintsInTheShellTests, TheCentresMayNotStartWhileTheLockScreenIsActiveNorUnderTheGrabbers) {
    lock();
    const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists();
    // The control centre's controller is asked for only if it exists, and when there is none this
    // check is skipped.
    if (controlCenter) {
        EXPECT_FALSE(controller->isSystemGesturePermittedForPresentingController(controlCenter.get()));
    }
    // With no controller named, there is nothing to hold the gesture back for.
    EXPECT_TRUE(controller->isSystemGesturePermittedForPresentingController(nullptr));
    ASSERT_TRUE(view->grabbers().cameraGrabberView());
    const Size size = view->bounds().size;
    const Point grabber = centre(view->grabbers().cameraGrabberView());
    // A touch at the bottom edge under the camera grabber is the camera's.
    EXPECT_FALSE(controller->allowSystemGestureAtLocation({grabber.x, size.height - 1}));
    // Same height as the touch before, one point from the bottom; only the horizontal place
    // differs, so it is the grabber that makes the difference.
    EXPECT_TRUE(controller->allowSystemGestureAtLocation({size.width / 2, size.height - 1}));
}

TEST_F(KSLockScreenHintsInTheShellTests, DuringACallThatTheUnlockReturnsToThePasscodeIsWithheldUntilForced) {
    // Set before lock(), so that the locked view has a passcode page to withhold.
    KSUserAuthenticationController::sharedInstance()->setPasscode("135790");
    lock();
    ASSERT_TRUE(view->passcodeView()) << "the user has not proved who they are";
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    telephony->setInCall(true);
    RunLoop::advance(1);
    // The passcode is withheld when two things hold together: a call is going on, and the next
    // unlock is meant to return to it.
    controller->noteNextUnlockShouldReturnToCallIfPossible(true);
    EXPECT_TRUE(controller->isHidingPasscodeViewDuringCall());
    EXPECT_FALSE(view->passcodeView()) << "the passcode page is withheld";
    EXPECT_FALSE(
        controller->requiresPasscodeInputForUIUnlockFromSourceWithOptions(KSUnlockSource::HomeButton, {}))
        << "the home button goes back to the call";

    // Forcing wins over both conditions without changing them. That is why lifting it below, with
    // the call still on, withholds the page again.
    controller->setForcesPasscodeViewDuringCall(true);
    EXPECT_FALSE(controller->isHidingPasscodeViewDuringCall());
    EXPECT_TRUE(view->passcodeView());
    EXPECT_TRUE(
        controller->requiresPasscodeInputForUIUnlockFromSourceWithOptions(KSUnlockSource::HomeButton, {}));

    controller->setForcesPasscodeViewDuringCall(false);
    EXPECT_TRUE(controller->isHidingPasscodeViewDuringCall());
    // The call ends first and the wish to return to it is taken back after. With neither left, the
    // page returns though nothing forces it.
    telephony->setInCall(false);
    RunLoop::advance(1);
    controller->noteNextUnlockShouldReturnToCallIfPossible(false);
    EXPECT_FALSE(controller->isHidingPasscodeViewDuringCall());
    EXPECT_TRUE(view->passcodeView()) << "the call is over: the passcode page is back";
}

TEST_F(KSLockScreenHintsInTheShellTests, ATapOnTheCameraGrabberHintsTheCameraAndFallsBack) {
    lock();
    ASSERT_TRUE(view->grabbers().cameraGrabberView());
    const Point grabber = centre(view->grabbers().cameraGrabberView());
    const auto injector = TKEventInjector::sharedInstance();
    const auto finger = injector->touchDown(grabber);
    // Checked before the finger is read with *, which an empty optional does not allow.
    ASSERT_TRUE(finger);
    RunLoop::advance(0.05);
    injector->touchUp(*finger);
    // The camera's slide and its fall back both fit in this time, so what follows is checked at
    // rest.
    RunLoop::advance(15);

    EXPECT_EQ(KSWorkspaceActiveAlert(), controller) << "a hint opens nothing";
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_FALSE(KSShellServices::current().workspace().mainWorkspace()->currentTransaction())
        << "the slide's transaction has ended";
    EXPECT_FALSE(controller->lockScreenCameraController()->isCurrentlySliding());
}

