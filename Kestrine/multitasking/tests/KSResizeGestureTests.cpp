/*
 * Resizes two applications side by side by injecting touches on their divider, and checks which of
 * them remain in the layout afterwards. The fixture builds a pinned pair, and a drag then passes
 * from the touch injector to the gesture recognizer, its manager and a workspace transaction that
 * lives until the gesture is resolved. Checks on that transaction therefore run in a hook halfway
 * through the drag, and the final layout is read after settling. Other tests ask the manager or a
 * transaction directly about regions, the rubber band and touch filtering.
 */
#include "multitasking/KSMainDisplaySceneLayoutGestureManager.h"
#include "multitasking/KSAppResizeGestureWorkspaceTransactionTestApi.h"
#include "multitasking/KSMainDisplaySceneLayoutResizeUIManager.h"
#include "multitasking/KSSceneResizeFangleGestureRecognizer.h"
#include "multitasking/tests/KSTabletWorkspaceTesting.h"
#include "multitasking/KSAppResizeGestureWorkspaceTransaction.h"

#include "core/KSCommonInitialize.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSSceneLayoutCoordinateSpace.h"
#include "scenes/KSSideAppState.h"

#include "rearward/RWSTouchInjector.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Value.h"
#include "toolkit/TKKeyboardNotifications.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

// The divider between two applications side by side, dragged with a
// finger through the simulated event server, resizes the pair through the
// workspace.

namespace {

using KSTestDevice::application;

// Used both to install the applications and to recognise them in their roles afterwards. An empty
// identifier means that the role is vacant.
constexpr const char* kPrimary = "com.example.primary";
constexpr const char* kSide = "com.example.side";

class KSResizeGestureTests : public KSTabletWorkspaceTest {
protected:
    // The order matters: the side role can be filled only after the primary application is
    // launched, and pinning needs a side application. Each test thus starts with two applications,
    // pinned next to each other.
    void SetUp() override {
        KSCommonInitialize();
        installApplications({application(kPrimary, true), application(kSide, true)});
        launch(kPrimary);
        putInSideRole(entityOf(kSide));
        layout = std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(
            KSSceneLayoutViewController::mainDisplayLayoutViewController());
        // The pointer comes from a dynamic cast, which yields null for another type, and it is
        // dereferenced right below.
        ASSERT_NE(layout, nullptr);
        const auto pin = workspace->createRequestWithOptions(0);
        pin->setApplicationContext(
            layout->mainDisplayLayoutState()->transitionContextForSettingSideAppPinned(true));
        ASSERT_TRUE(workspace->executeTransitionRequest(pin));
        // The request is accepted before its transition has finished, so the presentation style is
        // read after settling.
        settle();
        ASSERT_EQ(layout->mainDisplayLayoutState()->sideAppPresentationStyle(),
                  KSSideAppPresentationStyle::Pinned);
        manager = std::dynamic_pointer_cast<KSMainDisplaySceneLayoutGestureManager>(layout->sceneLayoutGestureManager());
        ASSERT_NE(manager, nullptr);
    }
    // The injector is shared between tests. A test that stops at a failed assertion may leave a
    // finger down, which would disturb the next one.
    void TearDown() override { RWSTouchInjector::sharedInstance()->cancelAllTouches(); }

    // Where the recognizer finds the divider, in the layout's points.
    double divider() const {
        // The manager answers with a fraction of the width, while touches need points: 0.5 on a
        // layout 768 points wide gives 384.
        return manager->locationOfDividerForSceneResizeGestureRecognizer(
                   *manager->resizeGestureRecognizer()) *
               layout->view()->bounds().width();
    }

    // A finger on the divider, moved by `by` in ten steps over `seconds`, then lifted.
    void dragDivider(double by, double seconds = 0.5) {
        const auto touches = RWSTouchInjector::sharedInstance();
        const Point start{divider(), layout->view()->bounds().midY()};
        const long finger = *touches->touchDown(start);
        // The clock moves before each step, so every move has its own time and the drag has a
        // speed. With the default half second, a step takes 0.05 seconds.
        for (int step = 1; step <= 10; ++step) {
            RunLoop::advance(seconds / 10);
            touches->touchMove(finger, {start.x + by * step / 10, start.y});
            // Runs after the fifth move, when the finger has covered half the distance and is
            // still down. This is the moment at which the transaction can be inspected.
            if (step == 5) {
                midway();
            }
        }
        // The finger rests for 0.2 seconds, so the release does not fall at the same instant as
        // the last move.
        RunLoop::advance(0.2);
        touches->touchUp(finger);
        settle();
    }

    // Does nothing unless a test replaces it, because calling an empty std::function would throw.
    // It must be set before dragDivider() is called.
    std::function<void()> midway = [] {};
    std::shared_ptr<KSMainDisplaySceneLayoutViewController> layout;
    std::shared_ptr<KSMainDisplaySceneLayoutGestureManager> manager;
};

} // namespace

TEST_F(KSResizeGestureTests, DraggingTheDividerToTheSideEdgeSuspendsTheSideApplication) {
    // A failed assertion in here leaves only this lambda; the drag goes on and the finger is still
    // lifted.
    midway = [&] {
        const auto transaction = std::dynamic_pointer_cast<KSAppResizeGestureWorkspaceTransaction>(
            manager->resizeGestureTransaction());
        ASSERT_NE(transaction, nullptr) << "the drag runs as a workspace transaction";
        EXPECT_EQ(transaction->transitionRequest()->eventLabel(), "KSResizeAppGesture");
        ASSERT_NE(transaction->resizeUIManager(), nullptr);
        EXPECT_TRUE(transaction->resizeUIManager()->isShowingResizeUIOrAlreadyVisible());
        EXPECT_TRUE(layout->isUserResizing());
    };
    dragDivider(300);
    EXPECT_EQ(identifierInRole(KSLayoutRole::Side), "");
    EXPECT_EQ(identifierInRole(KSLayoutRole::Primary), kPrimary);
    // The manager lets go of the transaction once the gesture is resolved. A leftover one would
    // mean that the resize never ended.
    EXPECT_EQ(manager->resizeGestureTransaction(), nullptr);
    EXPECT_FALSE(layout->isRecoiled());
    EXPECT_FALSE(layout->isUserResizing());
}

TEST_F(KSResizeGestureTests, DraggingTheDividerToThePrimaryEdgeSuspendsThePrimaryApplication) {
    // Ends 20 points from the left edge whatever the divider's starting place. That is well below
    // the 80 points used as the limit for suspending the primary application in the region test.
    dragDivider(-divider() + 20);
    EXPECT_EQ(identifierInRole(KSLayoutRole::Primary), kSide) << "the side application takes the display";
    EXPECT_EQ(identifierInRole(KSLayoutRole::Side), "");
    EXPECT_EQ(manager->resizeGestureTransaction(), nullptr);
}

TEST_F(KSResizeGestureTests, ReleasingInTheSameWidthBandChangesNothing) {
    // With neither application suspended, everything the drag displaced has to be put back: same
    // roles, same style, no transaction.
    dragDivider(-60);
    EXPECT_EQ(identifierInRole(KSLayoutRole::Primary), kPrimary);
    EXPECT_EQ(identifierInRole(KSLayoutRole::Side), kSide);
    EXPECT_EQ(layout->mainDisplayLayoutState()->sideAppPresentationStyle(),
              KSSideAppPresentationStyle::Pinned);
    EXPECT_EQ(manager->resizeGestureTransaction(), nullptr)
        << "the resize interface went and took the transaction";
    // An identity transform means that the side view has no shift or scale left over from
    // following the finger.
    EXPECT_TRUE(layout->sideLayoutElementController()->containerView()->transform().isIdentity());
}

TEST_F(KSResizeGestureTests, TheDividersRegionsFollowTheNormalizedLocations) {
    // Portrait: no half-screen width, so only the outer regions and the two slides.
    const auto transaction = std::make_shared<KSAppResizeGestureWorkspaceTransaction>(
        workspace->createRequestWithOptions(0), layout);
    // With a width of 768, suspendPrimary is 160 / 768 * 0.5 = 0.104, or 80 points, and narrow is
    // 1 - 325 / 768 = 0.577, or 443 points. The transaction is only queried here and never run.
    const double width = layout->view()->bounds().width();
    const double suspendPrimary = 160.0 / width * 0.5;
    const double narrow = 1 - 325.0 / width;
    struct Case {
        double location;
        KSResizeGestureRegion region;
    };
    // A location exactly on a limit belongs to the region on its right: narrow gives SlideSideOff,
    // and 0.001 less gives SlidePrimaryOff. Because the cases sit right on the limits, the numbers
    // must be worked out as precisely as in the transaction.
    for (const Case c : {Case{0, KSResizeGestureRegion::WillSuspendPrimary},
                         Case{suspendPrimary, KSResizeGestureRegion::SlidePrimaryOff},
                         Case{narrow - 0.001, KSResizeGestureRegion::SlidePrimaryOff},
                         Case{narrow, KSResizeGestureRegion::SlideSideOff},
                         Case{1 - suspendPrimary, KSResizeGestureRegion::WillSuspendSide}}) {
        SCOPED_TRACE(c.location);
        // In portrait the side width is Narrow for all of these regions, even where the primary
        // application would go.
        EXPECT_EQ(KSAppResizeGestureWorkspaceTransactionTestApi::resizeGestureRegionForLocation(*transaction, c.location), c.region);
        EXPECT_EQ(KSAppResizeGestureWorkspaceTransactionTestApi::sideAppWidthForResizeGestureRegion(*transaction, c.region),
                  KSSideAppPresentationWidth::Narrow);
    }
    // The landscape test asks about the same 0.55 and expects the opposite answer, so the result
    // depends on the orientation and not on the fraction alone.
    EXPECT_FALSE(KSAppResizeGestureWorkspaceTransactionTestApi::isResizeGestureInSpeculativeResizeRegionForLocation(*transaction, 0.55));
}

TEST_F(KSResizeGestureTests, TheRubberBandResistsPastItsBounds) {
    // The arguments are the offset, its maximum, its minimum and the range of the band. With a
    // range near zero the offset is returned as it came, here 500, although it is beyond the
    // maximum of 400.
    bool outside = false;
    EXPECT_DOUBLE_EQ(
        KSAppResizeGestureWorkspaceTransactionTestApi::rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(
            500, 400, 100, 1e-8, &outside),
        500);
    EXPECT_FALSE(outside) << "no range, no band";
    EXPECT_DOUBLE_EQ(
        KSAppResizeGestureWorkspaceTransactionTestApi::rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(
            250, 400, 100, 50, &outside),
        250);
    EXPECT_FALSE(outside);
    const double past =
        KSAppResizeGestureWorkspaceTransactionTestApi::rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(
            500, 400, 100, 50, &outside);
    EXPECT_TRUE(outside);
    // The finger is 100 points past the maximum, but the result stays between 400 and 450, as the
    // range is 50.
    EXPECT_GT(past, 400);
    EXPECT_LT(past, 450) << "never more than the range past the bound";
    // The same holds at the lower end: 0 is 100 below the minimum and the result lies between 50
    // and 100. The flag is optional, so null is passed.
    const double below =
        KSAppResizeGestureWorkspaceTransactionTestApi::rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(
            0, 400, 100, 50, nullptr);
    EXPECT_LT(below, 100);
    EXPECT_GT(below, 50);
}

TEST_F(KSResizeGestureTests, TheDividerTakesNoTouchesOverTheKeyboard) {
    // A keyboard 300 points high over the full width, placed by its top edge: 724 puts it at the
    // bottom of the 1024-point screen, and 1024 puts it wholly below.
    const auto post = [](double top) {
        NotificationCenter::defaultCenter()->post(
            std::string(TKKeyboardWillChangeFrameNotification), nullptr,
            Value(Value::Dictionary{{std::string(TKKeyboardFrameEndUserInfoKey),
                                     Value(Value::Dictionary{{"x", Value(0.0)},
                                                             {"y", Value(top)},
                                                             {"width", Value(768.0)},
                                                             {"height", Value(300.0)}})}}));
    };
    const auto divider = manager->resizeGestureRecognizer();
    const auto at = [&](double y) {
        // All touches share the divider's x, so only the height can change the answer. The local
        // variable hides the method of the same name, hence the explicit this.
        return std::make_shared<TKTouch>(Point{this->divider(), y}, TKTouchType::Direct, 1);
    };
    post(724);
    EXPECT_FALSE(manager->gestureRecognizerShouldReceiveTouch(divider, at(800)));
    EXPECT_TRUE(manager->gestureRecognizerShouldReceiveTouch(divider, at(500)));
    post(1024);
    EXPECT_TRUE(manager->gestureRecognizerShouldReceiveTouch(divider, at(800))) << "the keyboard slid off";
}

TEST_F(KSResizeGestureTests, AFloatingSideApplicationFlungTowardsItsEdgeSlidesOutAndIsSuspended) {
    const auto unpin = workspace->createRequestWithOptions(0);
    // Unpinning turns the side application into an overlay that floats over the primary one, the
    // state this gesture needs.
    unpin->setApplicationContext(
        layout->mainDisplayLayoutState()->transitionContextForSettingSideAppPinned(false));
    ASSERT_TRUE(workspace->executeTransitionRequest(unpin));
    settle();
    ASSERT_EQ(layout->mainDisplayLayoutState()->sideAppPresentationStyle(),
              KSSideAppPresentationStyle::Overlay);
    midway = [&] {
        const auto transaction = std::dynamic_pointer_cast<KSAppResizeGestureWorkspaceTransaction>(
            manager->resizeGestureTransaction());
        ASSERT_NE(transaction, nullptr);
        // Sliding off must already be recognised while the finger is moving, here after 75 points,
        // and not just on release.
        EXPECT_TRUE(transaction->isSlidingOffOverlaySideApp());
    };
    // 150 points in 0.15 seconds is 1000 points per second. The drag that suspends a pinned side
    // application in the first test covers twice the distance at 600.
    dragDivider(150, 0.15);
    EXPECT_EQ(identifierInRole(KSLayoutRole::Side), "");
    EXPECT_EQ(identifierInRole(KSLayoutRole::Primary), kPrimary);
    EXPECT_EQ(manager->resizeGestureTransaction(), nullptr);
}

TEST_F(KSResizeGestureTests, TwoFingersAstrideTheDividerOfAFloatingSideApplicationDragItOff) {
    const auto unpin = workspace->createRequestWithOptions(0);
    unpin->setApplicationContext(
        layout->mainDisplayLayoutState()->transitionContextForSettingSideAppPinned(false));
    ASSERT_TRUE(workspace->executeTransitionRequest(unpin));
    settle();
    const auto recognizer = manager->resizeGestureRecognizer();
    const auto touches = RWSTouchInjector::sharedInstance();
    // Far from the grab region: alone, the first finger could not drag the divider.
    const double y = layout->view()->bounds().midY() + 300;
    // Taken once before any touch, so both fingers are placed and moved relative to a fixed point
    // even while the divider itself moves.
    const double x = divider();
    const long first = *touches->touchDown({x - 60, y});
    // A short wait that gives the recognizer the chance to fail on the lone finger; it must still
    // be undecided when the second one lands.
    RunLoop::advance(0.03);
    EXPECT_EQ(recognizer->state(), TKGestureRecognizerState::Possible)
        << "on the primary application's side it waits for a partner";
    const long second = *touches->touchDown({x + 60, y});
    // The second finger alone starts the gesture, before any movement. One finger is now on each
    // side, 60 points from the divider.
    EXPECT_EQ(recognizer->state(), TKGestureRecognizerState::Began);
    EXPECT_EQ(recognizer->numberOfTouches(), 2u);
    for (int step = 1; step <= 10; ++step) {
        RunLoop::advance(0.05);
        // Both fingers move by the same 30 points in a step, which keeps the distance between them
        // at 120.
        touches->touchMove(first, {x - 60 + 30.0 * step, y});
        touches->touchMove(second, {x + 60 + 30.0 * step, y});
        if (step == 5) {
            const auto transaction = std::dynamic_pointer_cast<KSAppResizeGestureWorkspaceTransaction>(
                manager->resizeGestureTransaction());
            ASSERT_NE(transaction, nullptr) << "the pair drives a resize transaction";
            // After five steps each finger has moved 150 points, and the pair counts as 150 too,
            // not as the sum of both. The tolerance covers rounding in the positions.
            EXPECT_NEAR(recognizer->distanceTraveledFromInitialLocation(), 150, 1e-6);
        }
    }
    RunLoop::advance(0.2);
    // Both fingers are lifted without a clock step between them, so no time passes with only one
    // finger down.
    touches->touchUp(first);
    touches->touchUp(second);
    settle();
    EXPECT_EQ(identifierInRole(KSLayoutRole::Side), "");
    EXPECT_EQ(identifierInRole(KSLayoutRole::Primary), kPrimary);
    EXPECT_EQ(manager->resizeGestureTransaction(), nullptr);
}

TEST_F(KSResizeGestureTests, ALoneTouchWaitsOnlyOnThePrimarySideOfAFloatingDivider) {
    const auto unpin = workspace->createRequestWithOptions(0);
    unpin->setApplicationContext(
        layout->mainDisplayLayoutState()->transitionContextForSettingSideAppPinned(false));
    ASSERT_TRUE(workspace->executeTransitionRequest(unpin));
    settle();
    // Bound as a reference because the manager's question takes the recognizer that way; no touch
    // is injected in this test.
    auto& recognizer = *manager->resizeGestureRecognizer();
    // The distance is signed: negative lies on the primary application's side, positive over the
    // side application.
    EXPECT_TRUE(manager->sceneResizeGestureRecognizerShouldWaitForInvalidSingleTouchToBecomeValidWithDistanceFromDivider(
        recognizer, -60));
    EXPECT_FALSE(manager->sceneResizeGestureRecognizerShouldWaitForInvalidSingleTouchToBecomeValidWithDistanceFromDivider(
        recognizer, 60))
        << "over the side application";
}

TEST_F(KSResizeGestureTests, InLandscapeTheDividerOffersTheHalfScreenWidth) {
    const auto turn = workspace->createRequestWithOptions(0);
    const auto context = layout->mainDisplayLayoutState()->transitionContextForSettingSideAppPinned(true);
    // The orientation is set on the same context as the pinning, before the request is executed,
    // so a single transition brings both.
    context->setInterfaceOrientation(TKInterfaceOrientation::LandscapeRight);
    turn->setApplicationContext(context);
    ASSERT_TRUE(workspace->executeTransitionRequest(turn));
    settle();
    ASSERT_EQ(layout->mainDisplayLayoutState()->interfaceOrientation(), TKInterfaceOrientation::LandscapeRight);

    const auto transaction = std::make_shared<KSAppResizeGestureWorkspaceTransaction>(
        workspace->createRequestWithOptions(0), layout);
    // Measured in the layout's coordinate space, and checked to be 1024 because the fractions
    // below depend on it: narrow is 1 - 325 / 1024 = 0.683, or 699 points.
    const double width = layout->coordinateSpace()->bounds().width();
    EXPECT_EQ(width, 1024) << "the landscape width";
    const double narrow = 1 - 325.0 / width;
    struct Case {
        double location;
        KSResizeGestureRegion region;
        KSSideAppPresentationWidth sideWidth;
    };
    // Landscape adds two regions between the slides, HalfAndHalf and Narrow. The side width is
    // half the screen up to HalfAndHalf and narrow from there on, whereas in portrait it is narrow
    // throughout.
    for (const Case c : {Case{0, KSResizeGestureRegion::WillSuspendPrimary, KSSideAppPresentationWidth::HalfScreen},
                         Case{0.3, KSResizeGestureRegion::SlidePrimaryOff, KSSideAppPresentationWidth::HalfScreen},
                         Case{0.55, KSResizeGestureRegion::HalfAndHalf, KSSideAppPresentationWidth::HalfScreen},
                         Case{narrow - 0.01, KSResizeGestureRegion::Narrow, KSSideAppPresentationWidth::Narrow},
                         Case{narrow, KSResizeGestureRegion::SlideSideOff, KSSideAppPresentationWidth::Narrow}}) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(KSAppResizeGestureWorkspaceTransactionTestApi::resizeGestureRegionForLocation(*transaction, c.location), c.region);
        EXPECT_EQ(KSAppResizeGestureWorkspaceTransactionTestApi::sideAppWidthForResizeGestureRegion(*transaction, c.region), c.sideWidth);
    }
    EXPECT_TRUE(KSAppResizeGestureWorkspaceTransactionTestApi::isResizeGestureInSpeculativeResizeRegionForLocation(*transaction, 0.55))
        << "between half and narrow the pair resizes as the finger rests";
    // The region does not begin right at the middle: 0.52 is still outside and 0.55 is inside.
    EXPECT_FALSE(KSAppResizeGestureWorkspaceTransactionTestApi::isResizeGestureInSpeculativeResizeRegionForLocation(*transaction, 0.52));
}
