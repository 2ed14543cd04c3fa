/*
 * Runs the car's transition animations against a simulated car and looks at what they leave
 * behind. Most tests plug a car in, let it become active and attach a presenter that records when
 * banners are held and released; then they begin an animation, or launch an application, and move
 * the run loop's clock forward. Between the steps they compare view geometry, presented opacity
 * and transaction state. The checks after the end matter as much: views must be given back, the
 * live status bar shown again and no hold on banners left over.
 */
#include "car/tests/KSCorvidWorkspaceTesting.h"

#include "animations/KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "car/KSCarDosidoAnimator.h"
#include "car/KSCorvidAnimationWindow.h"
#include "car/KSUICorvidAnimationZoomDownApp.h"
#include "car/KSUICorvidDosidoAnimation.h"
#include "car/KSUICorvidNullAnimationController.h"
#include "car/KSUICorvidStaticAnimationController.h"
#include "car/KSUICorvidStartupToAppAnimation.h"
#include "car/KSCorvidLockOutViewController.h"
#include "car/KSCorvidStatusBarViewController.h"

#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKStatusBarView.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKView.h"
#include "welkin/WKSceneHostManager.h"
#include "applications/KSDeactivationSettings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace KSCorvidTesting;
using Provider = KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider;

class KSCorvidAnimationTests : public KSCorvidPhoneWithCarApplications {
protected:
    std::shared_ptr<KSCorvidScreenController> connectedCar(RLCarDevice::Description description = {}) {
        auto controller = plugInCar(std::move(description));
        // Leaves time for the connection to finish, and the presenter is attached only after that,
        // so its records hold nothing from the connecting itself.
        RunLoop::advance(5);
        EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::Active);
        presenter = std::make_shared<RecordingPresenter>();
        controller->setNotificationController(presenter);
        return controller;
    }
    std::shared_ptr<KSWorkspaceApplication> entity(const char* bundleIdentifier) const {
        return KSWorkspaceApplication::entityForApplication(
            registry->applicationWithBundleIdentifier(bundleIdentifier));
    }

    std::shared_ptr<RecordingPresenter> presenter;
};

TEST_F(KSCorvidAnimationTests, ACarAnimationNeedsItsScreenAndAStaticOneItsApplication) {
    EXPECT_THROW(KSUICorvidNullAnimationController(std::make_shared<Provider>(nullptr, nullptr), nullptr),
                 InternalInconsistencyException);
    // With a real controller from here on, the missing application is the only thing the two
    // constructors can object to.
    const auto controller = connectedCar();
    EXPECT_THROW(KSUICorvidStaticAnimationController(nullptr, controller), InternalInconsistencyException);
    EXPECT_THROW(KSUICorvidAnimationZoomDownApp(nullptr, controller), InternalInconsistencyException);
}

// A car connected while an application is in front zooms that application
// in with a copy of the car's status bar where the live one stands, hidden
// meanwhile; the clean-up takes the copy away and shows the bar again.
TEST_F(KSCorvidAnimationTests, TheApplicationZoomsInWithACopyOfTheBarOverTheLiveOne) {
    launch(kNavigation);
    const auto controller = plugInCar();
    ASSERT_NE(controller, nullptr);
    std::shared_ptr<KSUICorvidStartupToAppAnimation> outer;
    // The startup animation and its copy of the bar appear some time after the plug-in and last
    // only a while, so the loop looks again every 0.02 s, for 2 s at most, and stops at the first
    // step that has both.
    for (int step = 0; step < 100 && !(outer && outer->animation()->fakeStatusBar()); ++step) {
        RunLoop::advance(0.02);
        outer = std::dynamic_pointer_cast<KSUICorvidStartupToAppAnimation>(
            controller->lockOutViewController()->startupAnimation());
    }
    ASSERT_TRUE(outer && outer->animation()->fakeStatusBar());
    const auto fake = outer->animation()->fakeStatusBar();
    const auto& statusBar = controller->statusBarViewController();
    EXPECT_TRUE(statusBar->isStatusBarHidden());
    // Compared in screen coordinates, because the copy and the live bar need not share a window
    // and their own frames would not be comparable.
    const auto onScreen = [](const TKView& view) {
        const Rect inWindow = view.convertRectToView(view.bounds(), nullptr);
        return view.window()->convertPointToScreen(inWindow.origin);
    };
    EXPECT_EQ(onScreen(*fake), onScreen(*statusBar->statusBarView()));
    EXPECT_EQ(fake->bounds().size, statusBar->statusBarView()->bounds().size);
    // Long enough for the zoom to end and its clean-up to run.
    RunLoop::advance(10);
    EXPECT_EQ(fake->superview(), nullptr);
    EXPECT_FALSE(statusBar->isStatusBarHidden());
}

TEST_F(KSCorvidAnimationTests, BannersAreHeldFromTheMotionUntilTheCleanUp) {
    const auto controller = connectedCar();
    // The provider takes the activating application first and the deactivating one second, so
    // navigation is the one going away here.
    const auto animation = std::make_shared<KSUICorvidNullAnimationController>(
        std::make_shared<Provider>(nullptr, entity(kNavigation)), controller);
    animation->begin();
    RunLoop::advance(1);
    EXPECT_TRUE(animation->isComplete());
    EXPECT_FALSE(animation->isFailed());
    // One hold and one release, both under the controller's class name; no reason may remain held
    // afterwards.
    const std::vector<std::tuple<bool, bool, std::string>> expected{
        {true, true, "KSUICorvidNullAnimationController"},
        {false, false, "KSUICorvidNullAnimationController"}};
    EXPECT_EQ(presenter->calls, expected);
    EXPECT_TRUE(presenter->reasons.empty());
}

TEST_F(KSCorvidAnimationTests, AnAnimationEndedBeforeItMovesNeverHoldsBanners) {
    const auto controller = connectedCar();
    // Messages is not running: the swap's wait for its activation fails
    // before anything moves.
    const auto animation = KSUICorvidDosidoAnimation::fromAppToAppCorvidScreenController(
        entity(kNavigation), entity(kMessages), controller);
    animation->begin();
    RunLoop::advance(1);
    EXPECT_TRUE(animation->isComplete());
    // An animation that fails while waiting still goes through its clean-up, so the final state is
    // reached without any hold having been taken.
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_TRUE(presenter->calls.empty());
    EXPECT_TRUE(presenter->reasons.empty());
}

TEST_F(KSCorvidAnimationTests, TheCarSwapLaysBothScreensOutForTheDrivingSide) {
    struct Case {
        const char* name;
        double containerWidth;
        bool rightHandDrive;
        double contentX;
        double fromWrapperX;
        double toWrapperX;
        double shift;
    };
    // Two 800-wide screens and the 25 between them make a content of 1625, and the slide covers
    // 800 + 25 = 825. The content starts at the container's width less 1625: 800 gives -825 and
    // 1000 gives -625. Before the slide the old screen stands at -625 + 625 = 0, and after it the
    // new one at -625 - 200 + 825 = 0, so each in turn sits at the parent's left edge; the
    // left-hand case works out the same.
    const Case cases[] = {
        {"left-hand drive", 800, false, -825, 825, 0, 825},
        {"right-hand drive, wider container", 1000, true, -625, 625, -200, 825},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        RLCarDevice::Description description;
        description.rightHandDrive = testCase.rightHandDrive;
        const auto controller = connectedCar(description);
        const auto parent = std::make_shared<TKView>(Rect::make(0, 0, testCase.containerWidth, 480));
        const auto animator =
            std::make_shared<KSCarDosidoAnimator>(parent, TKInterfaceOrientation::Portrait, controller);
        animator->setSpacingBetweenViews(25);
        const auto from = std::make_shared<TKView>(Rect::make(0, 0, 800, 480));
        const auto to = std::make_shared<TKView>(Rect::make(0, 0, 800, 480));
        animator->setFromView(from);
        animator->setToView(to);
        bool finished = false;
        // Without an animation factory the completion is called before this returns, so no clock
        // has to be moved.
        animator->animateDosidoWithFactoryCompletion(nullptr, [&finished](bool) { finished = true; });
        EXPECT_TRUE(finished);
        // Each screen sits in a wrapper of its own, and both wrappers sit in the content that
        // slides.
        const auto content = from->superview()->superview();
        ASSERT_NE(content, nullptr);
        // The frame before the slide's translation.
        EXPECT_DOUBLE_EQ(content->frame().origin.x - content->transform().tx, testCase.contentX);
        EXPECT_DOUBLE_EQ(content->frame().width(), 1625);
        EXPECT_DOUBLE_EQ(from->superview()->frame().origin.x, testCase.fromWrapperX);
        EXPECT_DOUBLE_EQ(to->superview()->frame().origin.x, testCase.toWrapperX);
        EXPECT_DOUBLE_EQ(content->transform().tx, testCase.shift);
        EXPECT_NE(content->layer()->animationForKey(KSCarDosidoAnimator::kDepthAnimationKey), nullptr);
        // The depth animation is still on the layer although the completion has run; cancelling is
        // what takes it off.
        animator->cancelDosido();
        EXPECT_TRUE(content->layer()->animationKeys().empty());
        // The next case needs a car with another driving side, so this one is unplugged and given
        // time to go.
        RLSimulatedCar::unplug();
        RunLoop::advance(5);
    }
}

TEST_F(KSCorvidAnimationTests, AnApplicationShrinksUnderAnAlertWithItsOwnTiming) {
    const auto controller = connectedCar();
    const auto app = entity(kNavigation);
    // Made before any timing is set on the entity, so it shows the defaults.
    const auto defaults = std::make_shared<KSUICorvidAnimationZoomDownApp>(app, controller);
    EXPECT_DOUBLE_EQ(defaults->animationDuration(), 0.4);
    EXPECT_DOUBLE_EQ(defaults->animationStartTime(), 0);
    EXPECT_TRUE(defaults->prefersLayerHostSnapshot());

    // The start is an absolute media time, not a delay, hence the current time plus 10.
    const double start = Clock::current().mediaTime() + 10.0;
    app->setObjectForDeactivationSetting(Value(start), kKSDeactivationSettingAppAnimationStart);
    app->setObjectForDeactivationSetting(Value(0.5), kKSDeactivationSettingAppAnimationDuration);
    const auto animation = std::make_shared<KSUICorvidAnimationZoomDownApp>(app, controller);
    animation->begin();
    // Runs the queued work without moving the clock: the animation counts as running while its
    // start is still 10 s away.
    RunLoop::advance(0);
    ASSERT_EQ(animation->animationState(), KSUIAnimationControllerState::Running);
    EXPECT_EQ(animation->containerView()->window(), controller->animationWindow());
    const auto view = animation->viewToAnimate();
    ASSERT_NE(view, nullptr);
    // Reads the presentation layer, because the layer's own opacity does not show a value in
    // mid-animation.
    const auto presentedAlpha = [&view] { return view->layer()->presentationLayer()->opacity(); };
    // The fade starts 40 % of the way (10.2) and takes the rest (0.3 s).
    RunLoop::advance(10.15);
    // At 10.15 the animation has started but its fade has not.
    EXPECT_DOUBLE_EQ(presentedAlpha(), 1);
    RunLoop::advance(0.2);
    // At 10.35 half of the 0.3 s fade has passed. Only the bounds are checked, so the test does
    // not depend on the timing curve.
    EXPECT_GT(presentedAlpha(), 0);
    EXPECT_LT(presentedAlpha(), 1);
    RunLoop::advance(0.3);
    // The clock is now at 10.65, past the end at 10 + 0.5 = 10.5.
    EXPECT_TRUE(animation->isComplete());
    EXPECT_FALSE(animation->isFailed());
    // The view is given back whole.
    EXPECT_DOUBLE_EQ(view->alpha(), 1);
    EXPECT_EQ(view->superview(), nullptr);
}

TEST_F(KSCorvidAnimationTests, SwitchingApplicationsSwapsThemOnTheCarAndGivesTheirViewsBack) {
    const auto controller = connectedCar();
    launch(kNavigation);
    ASSERT_EQ(controller->effectiveTopDisplay(), registry->applicationWithBundleIdentifier(kNavigation));
    // Drops what the first launch recorded, so that only the swap's calls are compared.
    presenter->calls.clear();

    launch(kMessages);
    EXPECT_EQ(controller->effectiveTopDisplay(), registry->applicationWithBundleIdentifier(kMessages));
    const std::vector<std::tuple<bool, bool, std::string>> expected{
        {true, true, "KSUICorvidDosidoAnimation"}, {false, false, "KSUICorvidDosidoAnimation"}};
    EXPECT_EQ(presenter->calls, expected);
    for (const char* bundleIdentifier : {kNavigation, kMessages}) {
        const auto scene =
            WKSceneManager::sharedInstance()->sceneWithIdentifier(carSceneID(bundleIdentifier));
        ASSERT_NE(scene, nullptr);
        // The animation's name must be gone from both host managers' descriptions, for the
        // application that left as well as the one that came; a name still there would mean a
        // hosting request that was not given back.
        EXPECT_EQ(scene->hostManager()->description().find("KSUICorvidDosidoAnimation"), std::string::npos)
            << scene->hostManager()->description();
    }
}

} // namespace
