/*
 * Drives the side-application gestures of a tablet layout with injected touches, then reads which
 * entity holds each layout role to see how they ended. The fixture launches a primary application
 * and fetches the layout controller and its gesture manager. The pull helpers move a finger while
 * the run loop's clock is advanced by hand, and settle before they return, so checks after a pull
 * see the finished layout. The manager's decisions on speed, distance and progress are also asked
 * directly through its test API. The remembered side application and the settings live in shared
 * services, so a test sets them before it touches the screen.
 */
#include "base/KSShellServices.h"
#include "multitasking/KSGrabberTongue.h"
#include "multitasking/KSMainDisplaySceneLayoutGestureManager.h"
#include "multitasking/KSMainDisplaySceneLayoutGestureManagerTestApi.h"
#include "multitasking/KSSideAppSlideGestureWorkspaceTransaction.h"
#include "multitasking/KSSideSwitcherViewController.h"
#include "multitasking/tests/KSTabletWorkspaceTesting.h"
#include "switcher/KSMainWorkspaceSideSwitcherEntity.h"

#include "core/KSCommonInitialize.h"
#include "hardware/KSScreenEdgePanGestureRecognizer.h"
#include "hardware/KSSystemGestureManager.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSSideAppState.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSTrellisSettings.h"

#include "dispatch/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "foundation/Value.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKLongPressGestureRecognizer.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"
#include "workspace/KSMainWorkspace.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using KSTestDevice::application;

constexpr const char* kPrimary = "com.example.primary";
constexpr const char* kSide = "com.example.side";
// Installed with false where the other two have true. As the remembered side application it is
// passed over, and the side switcher comes in its place.
constexpr const char* kNarrowOnly = "com.example.narrowonly";

class KSSceneLayoutGestureManagerTests : public KSTabletWorkspaceTest {
protected:
    void SetUp() override {
        KSCommonInitialize();
        installApplications({application(kPrimary, true), application(kSide, true), application(kNarrowOnly, false)});
        launch(kPrimary);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use layout
        // and manager without checking them for null.
        ASSERT_EQ(identifierInRole(KSLayoutRole::Primary), kPrimary);
        layout = std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(
            KSSceneLayoutViewController::mainDisplayLayoutViewController());
        ASSERT_NE(layout, nullptr);
        // A tablet offers side applications: its layout comes with the manager.
        manager = std::dynamic_pointer_cast<KSMainDisplaySceneLayoutGestureManager>(layout->sceneLayoutGestureManager());
        ASSERT_NE(manager, nullptr);
    }
    // The injector is shared by the whole process. A test that stops at a failed assertion can
    // leave a finger down, which would otherwise still be touching when the next test starts.
    void TearDown() override { TKEventInjector::sharedInstance()->cancelAllTouches(); }

    // Replaces the whole remembered state with a new one. With nullopt the state holds no
    // identifier, the case of a side application that was never shown.
    static void rememberSideApplication(std::optional<std::string> identifier) {
        auto state = std::make_shared<KSSideAppState>();
        state->setSideAppIdentifier(std::move(identifier));
        KSSceneManagerCoordinator::mainDisplaySceneManager()->setSideAppState(state);
    }

    // A finger pulled by `by` from `from` over `seconds`, lifted `rest` seconds after it stopped.
    void pull(const Point& from, const Point& by, double seconds, double rest = 0) {
        pullAndCheck(from, by, seconds, rest, [] {});
    }
    void pullAndCheck(const Point& from, const Point& by, double seconds, double rest,
                      const std::function<void()>& beforeLifting) {
        // The finger makes ten equal moves with the clock advanced before each one, so a speed can
        // be measured: 250 points in 0.3 seconds is 25 points every 0.03 seconds, about 833 points
        // a second. The callback runs after the rest with the finger still down, the one moment at
        // which a gesture under way can be looked at from a test.
        const auto injector = TKEventInjector::sharedInstance();
        const long finger = *injector->touchDown(from);
        constexpr int kSteps = 10;
        for (int step = 1; step <= kSteps; ++step) {
            RunLoop::advance(seconds / kSteps);
            // Each position is worked out from the start and not from the previous move, so the
            // last step lands on the full distance with no rounding built up. Multiplying before
            // dividing keeps the arithmetic in floating point, where step / kSteps alone would be
            // 0 until the last step.
            injector->touchMove(finger, {from.x + by.x * step / kSteps, from.y + by.y * step / kSteps});
        }
        RunLoop::advance(rest);
        beforeLifting();
        injector->touchUp(finger);
        settle();
    }
    void pullFromRightEdge(double distance, double seconds, double rest = 0) {
        // The finger lands 2 points inside the right edge and a positive distance carries it left:
        // 250 points end 252 points from that edge.
        const Rect bounds = layout->view()->bounds();
        pull({bounds.width() - 2, bounds.midY()}, {-distance, 0}, seconds, rest);
    }
    // Down from the top edge over the side application.
    void pullSideSwitcherDown(double distance, double seconds, double rest = 0) {
        // Needs an occupied side role, because the horizontal start is the middle of the side
        // container's frame. The touch begins 2 points below the top, and a positive distance goes
        // down.
        const auto side = layout->sideLayoutElementController()->containerView();
        pull({side->frame().midX(), 2}, {0, distance}, seconds, rest);
    }

    std::shared_ptr<KSMainDisplaySceneLayoutViewController> layout;
    std::shared_ptr<KSMainDisplaySceneLayoutGestureManager> manager;
};

} // namespace

TEST_F(KSSceneLayoutGestureManagerTests, APullFromTheEdgeRevealsTheRememberedSideApplication) {
    rememberSideApplication(kSide);
    pullFromRightEdge(250, 0.3);
    EXPECT_EQ(identifierInRole(KSLayoutRole::Side), kSide);
    // The layout alone does not show that the gesture is over. The manager must also have let go
    // of its transaction, or it would still count as busy for the next pull.
    EXPECT_FALSE(manager->anyLayoutGestureActive());
    EXPECT_EQ(manager->currentSideAppRevealTransaction(), nullptr);
    const auto side = layout->sideLayoutElementController();
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(side->containerView()->transform().isIdentity()) << "the side application settled in place";
}

TEST_F(KSSceneLayoutGestureManagerTests, AShortSlowPullLetsTheSideApplicationGo) {
    rememberSideApplication(kSide);
    // 40 points of a 320-point side application, then a rest before lifting: no flick.
    const Rect bounds = layout->view()->bounds();
    // The lambda runs before the finger is lifted, while the transaction still exists. A failed
    // ASSERT in it returns from the lambda alone, so the finger is lifted and the checks below
    // still run. The pull covers 40 of 320 points, a fraction of 0.125, which is less than the
    // quarter at which a slow pull succeeds.
    pullAndCheck({bounds.width() - 2, bounds.midY()}, {-40, 0}, 1, 0.5, [&] {
        ASSERT_NE(manager->currentSideAppRevealTransaction(), nullptr);
        EXPECT_TRUE(manager->anyLayoutGestureWaitingToComplete());
        const auto side = layout->sideLayoutElementController();
        ASSERT_NE(side, nullptr) << "the side application is on its way in";
        EXPECT_FALSE(side->containerView()->transform().isIdentity());
    });
    // The side application was already partly on screen, so an empty role here means the layout
    // was put back and not merely left alone.
    EXPECT_EQ(identifierInRole(KSLayoutRole::Side), "");
    EXPECT_EQ(identifierInRole(KSLayoutRole::Primary), kPrimary);
    EXPECT_FALSE(manager->anyLayoutGestureActive());
}

TEST_F(KSSceneLayoutGestureManagerTests, WithoutASideApplicationToBringBackTheSideSwitcherComes) {
    struct Case {
        const char* name;
        std::optional<std::string> remembered;
    };
    // Three reasons for having nothing to bring back: no identifier at all, one that is already
    // the primary application, and one that may not stand at the side. All must lead to the same
    // fallback.
    for (const Case& c : {Case{"never shown", std::nullopt}, Case{"the primary application", kPrimary},
                          Case{"not for the side", kNarrowOnly}}) {
        SCOPED_TRACE(c.name);
        rememberSideApplication(c.remembered);
        pullFromRightEdge(250, 0.3);
        EXPECT_EQ(identifierInRole(KSLayoutRole::Side), KSMainWorkspaceSideSwitcherEntity::kIdentifier);
        // The next round has to start from a primary application alone. With the side switcher
        // left in its role, the check above would pass even if the next pull did nothing.
        emptySideRole();
        ASSERT_EQ(identifierInRole(KSLayoutRole::Side), "");
    }
}

TEST_F(KSSceneLayoutGestureManagerTests, ThePullSucceedsByItsSpeedOrItsDistance) {
    struct Case {
        double velocity;
        double fraction;
        bool succeeds;
    };
    // A positive velocity points away from the edge, and the fraction is how far in the side
    // application has come. The pairs bracket the limits: at 40 a fraction of 0.25 is enough and
    // 0.2 is not, while at -100 it takes 0.75 and 0.5 fails. Speed decides first, since 60
    // succeeds at a mere 0.05.
    for (const Case& c : {
             Case{60, 0.05, true},    // a quick outward flick from anywhere
             Case{40, 0.2, false},    // slow and short
             Case{40, 0.25, true},    // slow but a quarter in
             Case{-60, 0.7, false},   // back towards the edge before three quarters
             Case{-100, 0.75, true},  // a cancelled pull past three quarters
             Case{-100, 0.5, false},  // a cancelled pull short of it
         }) {
        SCOPED_TRACE(c.velocity);
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(KSMainDisplaySceneLayoutGestureManagerTestApi::sidePullSucceeds(c.velocity, c.fraction),
                  c.succeeds);
    }
}

TEST_F(KSSceneLayoutGestureManagerTests, TheSideSwitcherProgressStretchesUnderTheFingerAndSettlesBelowOneAndAHalf) {
    using Manager = KSMainDisplaySceneLayoutGestureManager;
    // Progress follows the finger exactly up to 1 and is then held back more and more: an input of
    // 3 already gives over 1.5, yet 100 still stays under 2.
    EXPECT_DOUBLE_EQ(KSMainDisplaySceneLayoutGestureManagerTestApi::rubberBandedProgress(0.5), 0.5);
    EXPECT_DOUBLE_EQ(KSMainDisplaySceneLayoutGestureManagerTestApi::rubberBandedProgress(1), 1);
    EXPECT_GT(KSMainDisplaySceneLayoutGestureManagerTestApi::rubberBandedProgress(3), 1.5);
    EXPECT_LT(KSMainDisplaySceneLayoutGestureManagerTestApi::rubberBandedProgress(100), 2);
    // The second curve leaves values alone up to 1.12 and dampens what lies above, staying under
    // 1.5 even for 1000. The check at 1.1201 guards the joint: a jump of more than about 0.001
    // there would show as a jerk under the finger.
    EXPECT_DOUBLE_EQ(KSMainDisplaySceneLayoutGestureManagerTestApi::effectiveValue(1.12), 1.12);
    EXPECT_NEAR(KSMainDisplaySceneLayoutGestureManagerTestApi::effectiveValue(1.1201), 1.12, 1e-3)
        << "the damping meets the value at 1.12";
    EXPECT_LT(KSMainDisplaySceneLayoutGestureManagerTestApi::effectiveValue(1.9), 1.5);
    EXPECT_LT(KSMainDisplaySceneLayoutGestureManagerTestApi::effectiveValue(1000), 1.5);
}

TEST_F(KSSceneLayoutGestureManagerTests, TheSideTongueIsOnlyOfferedForAPrimaryApplicationAlone) {
    auto& tongue = *manager->sideAppGrabberTongue();
    EXPECT_TRUE(manager->grabberTongueOrPullEnabled(tongue));
    EXPECT_FALSE(manager->grabberTongueOrPullEnabled(*manager->sideSwitcherGrabberTongue())) << "no side application";

    // Filling the side role swaps the two answers: the side tongue has nothing left to offer,
    // while the switcher's tongue now has an application to cover.
    putInSideRole(entityOf(kSide));
    EXPECT_FALSE(manager->grabberTongueOrPullEnabled(tongue));
    EXPECT_TRUE(manager->grabberTongueOrPullEnabled(*manager->sideSwitcherGrabberTongue()));

    // Side applications switched off.
    emptySideRole();
    // The side role has been emptied first, so the refusal that follows can come from the setting
    // alone and not from an occupied role.
    KSShellServices::current().settings().prototypeController()->rootSettings()->trellisSettings()->enableSideApps =
        false;
    EXPECT_FALSE(manager->grabberTongueOrPullEnabled(tongue));
    EXPECT_TRUE(KSMainDisplaySceneLayoutGestureManagerTestApi::disableGestureWithTypeForCommonReasons(
        *manager, KSSystemGestureTypeSceneResize));
}

TEST_F(KSSceneLayoutGestureManagerTests, NoEarlyOutcomeIsReportedForAnUnknownRequest) {
    // An outcome that is not known has its own value, so a caller can tell it from a pull that
    // failed. It is returned both for no identifier and for one that belongs to no pull.
    EXPECT_EQ(KSMainDisplaySceneLayoutGestureManagerTestApi::sidePullGestureSucceededForRequestID(
                  *manager, std::nullopt),
              KSMainDisplaySceneLayoutGestureManager::kNotFound);
    EXPECT_EQ(
        KSMainDisplaySceneLayoutGestureManagerTestApi::sidePullGestureSucceededForRequestID(*manager, UUID()),
        KSMainDisplaySceneLayoutGestureManager::kNotFound);
}

TEST_F(KSSceneLayoutGestureManagerTests, APullDownOverTheSideApplicationBringsTheSideSwitcherOverIt) {
    putInSideRole(entityOf(kSide));
    ASSERT_EQ(identifierInRole(KSLayoutRole::Side), kSide);
    pullSideSwitcherDown(300, 0.3);
    // The side switcher takes over the side role and the application it covers moves to the
    // inactive one. Both are checked, because losing the covered application would look the same
    // in the side role.
    EXPECT_EQ(identifierInRole(KSLayoutRole::Side), KSMainWorkspaceSideSwitcherEntity::kIdentifier);
    EXPECT_EQ(identifierInRole(KSLayoutRole::ExternalInactiveSide), kSide) << "the covered application waits behind it";
    EXPECT_FALSE(manager->sideSwitcherRevealGestureActive());
    EXPECT_EQ(manager->currentSideSwitcherRevealTransaction(), nullptr);
    // The view controller keeps a transition state of its own. Idle shows that its animation has
    // ended as well, not just the change of layout.
    EXPECT_EQ(KSShellServices::current().multitasking().sideSwitcherViewController()->transitionState(),
              KSSideSwitcherTransitionState::Idle);
}

TEST_F(KSSceneLayoutGestureManagerTests, AShortSlowPullDownLeavesTheSideApplicationUncovered) {
    putInSideRole(entityOf(kSide));
    // Five points in a second, then half a second at rest, gives the pull neither distance nor
    // speed to succeed by.
    pullSideSwitcherDown(5, 1, 0.5);
    EXPECT_EQ(identifierInRole(KSLayoutRole::Side), kSide);
    EXPECT_EQ(identifierInRole(KSLayoutRole::ExternalInactiveSide), "");
    EXPECT_EQ(KSShellServices::current().multitasking().sideSwitcherViewController()->transitionState(),
              KSSideSwitcherTransitionState::Idle);
}

TEST_F(KSSceneLayoutGestureManagerTests, TheSideBySideGesturesAreInstalledWhileTheWorkspaceOffersThem) {
    const auto systemGestures = KSShellServices::current().hardware().mainDisplaySystemGestureManager();
    const KSSystemGestureType types[] = {KSSystemGestureTypeSceneResize, KSSystemGestureTypeSideAppReveal,
                                         KSSystemGestureTypeSideSwitcherReveal,
                                         KSSystemGestureTypeSideSwitcherGrabberPress};
    ASSERT_TRUE(workspace->isTrellisEnabled());
    for (const KSSystemGestureType type : types) {
        EXPECT_TRUE(systemGestures->isGestureTypeInstalled(type)) << type;
    }
    // The workspace picks the change up from the user defaults, so the run loop gets a second to
    // deliver it. The assertion on isTrellisEnabled comes before the loop, so that a change that
    // never arrived is not mistaken for gestures left installed.
    UserDefaults::forDomain("com.orvane.kestrine")->setObjectForKey(Value(false), "trellisEnabled");
    RunLoop::advance(1);
    ASSERT_FALSE(workspace->isTrellisEnabled());
    for (const KSSystemGestureType type : types) {
        EXPECT_FALSE(systemGestures->isGestureTypeInstalled(type)) << type;
    }
}

TEST_F(KSSceneLayoutGestureManagerTests, TheDividerTakesTouchesOnlyBetweenTwoApplicationsSideBySide) {
    const auto divider = manager->resizeGestureRecognizer();
    // One touch serves all the questions below, so a different answer can come only from the
    // layout or the settings and not from where the finger is.
    const auto touch = std::make_shared<TKTouch>(Point{400, 500}, TKTouchType::Direct, 1);
    EXPECT_FALSE(manager->gestureRecognizerShouldReceiveTouch(divider, touch)) << "a primary application alone";

    putInSideRole(entityOf(kSide));
    EXPECT_TRUE(manager->gestureRecognizerShouldReceiveTouch(divider, touch));
    EXPECT_FALSE(manager->sceneResizeGestureRecognizerShouldOnlyRecognizeForSingleTouch(*divider))
        << "two fingers resize a primary application that resizes dynamically";
    // With pinning off the divider still exists, but the recognizer is limited to a single touch.
    KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->trellisSettings()
        ->enablePinningSideApps = false;
    EXPECT_TRUE(manager->sceneResizeGestureRecognizerShouldOnlyRecognizeForSingleTouch(*divider));

    // The side role stays occupied here, so it is the setting that turns the touch away, unlike
    // the first refusal, where there was no second application.
    KSShellServices::current().settings().prototypeController()->rootSettings()->trellisSettings()->enableSideApps =
        false;
    EXPECT_FALSE(manager->gestureRecognizerShouldReceiveTouch(divider, touch)) << "side applications switched off";
}

TEST_F(KSSceneLayoutGestureManagerTests, PressingTheSideSwitcherGrabberHighlightsItWhileTheFingerStays) {
    putInSideRole(entityOf(kSide));
    const auto side = layout->sideLayoutElementController()->containerView();
    ASSERT_NE(side->sideSwitcherGrabberStyle(), 2);
    const auto injector = TKEventInjector::sharedInstance();
    const Rect frame = side->frame();
    // Below the status bar's strip nothing happens.
    long finger = *injector->touchDown({frame.midX(), frame.minY() + 100});
    RunLoop::advance(0.5);
    EXPECT_FALSE(side->isSideSwitcherGrabberPressed());
    injector->touchUp(finger);
    RunLoop::advance(0.5);

    // Five points below the top is inside the strip. The clock has to advance before the check,
    // since the press is recognized by holding and not on contact.
    finger = *injector->touchDown({frame.midX(), frame.minY() + 5});
    RunLoop::advance(0.5);
    EXPECT_TRUE(side->isSideSwitcherGrabberPressed());
    injector->touchUp(finger);
    RunLoop::advance(0.5);
    EXPECT_FALSE(side->isSideSwitcherGrabberPressed()) << "no side-switcher reveal is under way";
}
