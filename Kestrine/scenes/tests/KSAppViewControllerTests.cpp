/*
 * Exercises the controller that hosts an application's scene outside the display's layout,
 * checking its mode, its app view and the state of the scene itself. Mode changes and the start of
 * scene updates are checked straight after a call, while foreground state is checked after
 * settle(), which lets the launch and the updates run. Tests build controllers through
 * controllerFor, which also hands them to TearDown for invalidation. Where reactions to others
 * matter, a test changes the scene directly or through the scene manager and then looks at the
 * log, the recorded updates or the scene again.
 */
#include "scenes/KSAppViewController.h"
#include "scenes/tests/KSSceneLayoutTesting.h"

#include "applications/KSApplication.h"
#include "dispatch/RunLoop.h"
#include "foundation/LogCapture.h"
#include "scenes/KSOrientationTransformWrapperView.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKSAction.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneClient.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSceneManagerObserver.h"
#include "workspace/KSApplicationSceneUpdateTransaction.h"
#include "workspace/KSWorkspaceApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace KSSceneLayoutTesting;
using Mode = KSAppViewControllerMode;

// Leaves the transition open, so a test can look at the state between will-appear and did-appear;
// endAppearanceTransition closes it.
void beginAppearance(TKViewController& controller, bool appearing) {
    controller.beginAppearanceTransitionAnimated(appearing, false);
}

// Until the application's process has started and its scene is drawn.
void settle() {
    RunLoop::advance(3);
}

// An application shown on a lock-screen page, outside the display's layout.
class KSAppViewControllerTests : public Fixture {
protected:
    std::shared_ptr<KSAppViewController> controllerFor(const char* bundleIdentifier,
                                                       bool automatesLifecycle) {
        auto controller = std::make_shared<KSAppViewController>(
            "LockScreenPage", KSWorkspaceApplication::entityForApplication(
                                  registry->applicationWithBundleIdentifier(bundleIdentifier)));
        controller->setAutomatesLifecycle(automatesLifecycle);
        // The result is dropped: the call is there to have the view in place before a test starts
        // an appearance or puts it in a window.
        controller->view();
        controllers.push_back(controller);
        return controller;
    }

    // Looked up afresh on each call, so it finds a scene made later under the same identifier. A
    // test that needs to compare old and new has to keep the earlier pointer.
    std::shared_ptr<WKScene> sceneOf(const char* bundleIdentifier) const {
        return WKSceneManager::sharedInstance()->sceneWithIdentifier(
            registry->applicationWithBundleIdentifier(bundleIdentifier)->scenes().mainSceneID());
    }

    // A missing scene counts as not in the foreground, so a false result covers both a
    // backgrounded scene and one that is gone.
    bool inTheForeground(const char* bundleIdentifier) const {
        const auto scene = sceneOf(bundleIdentifier);
        return scene && !scene->settings()->isBackgrounded();
    }

    void TearDown() override {
        for (const auto& controller : controllers) {
            controller->invalidate();
        }
    }

    // Holds a reference to each controller until the test ends, so that TearDown can invalidate
    // it; releasing one without that logs a complaint, as the last test shows.
    std::vector<std::shared_ptr<KSAppViewController>> controllers;
};

} // namespace

TEST_F(KSAppViewControllerTests, ItIsLiveFromTheStartOfItsAppearanceUntilItHasGone) {
    const auto controller = controllerFor(kNotes, true);
    EXPECT_EQ(controller->currentMode(), Mode::None);
    beginAppearance(*controller, true);
    EXPECT_EQ(controller->currentMode(), Mode::Live) << "already at will-appear";
    controller->endAppearanceTransition();
    settle();
    EXPECT_TRUE(inTheForeground(kNotes));
    ASSERT_NE(controller->appView(), nullptr);
    EXPECT_EQ(controller->appView()->superview(), controller->orientationWrapperView());

    beginAppearance(*controller, false);
    EXPECT_EQ(controller->currentMode(), Mode::Live) << "still while it goes";
    // Ending the transition drops the mode and the app view at once, but the scene is checked for
    // having left the foreground only after the run loop has advanced.
    controller->endAppearanceTransition();
    EXPECT_EQ(controller->currentMode(), Mode::None);
    EXPECT_EQ(controller->appView(), nullptr);
    settle();
    EXPECT_FALSE(inTheForeground(kNotes));
}

TEST_F(KSAppViewControllerTests, WithoutTheAutomaticLifecycleOnlyTheRequestedModeCounts) {
    const auto controller = controllerFor(kNotes, false);
    beginAppearance(*controller, true);
    controller->endAppearanceTransition();
    EXPECT_EQ(controller->currentMode(), Mode::None);
    // Set while the controller is visible, then followed by a full disappearance: with the
    // automatic lifecycle that would end in None, here Static and its app view survive.
    controller->setRequestedMode(Mode::Static);
    beginAppearance(*controller, false);
    controller->endAppearanceTransition();
    EXPECT_EQ(controller->currentMode(), Mode::Static);
    EXPECT_NE(controller->appView(), nullptr);
}

TEST_F(KSAppViewControllerTests, LeavingItsParentEndsTheApplicationsHosting) {
    const auto parent = std::make_shared<TKViewController>();
    const auto controller = controllerFor(kNotes, true);
    parent->addChildViewController(controller);
    beginAppearance(*controller, true);
    controller->endAppearanceTransition();
    ASSERT_EQ(controller->currentMode(), Mode::Live);

    // No disappearance is started or ended here, so the announcement that the parent is going has
    // to end hosting by itself.
    controller->willMoveToParentViewController(nullptr);
    EXPECT_EQ(controller->currentMode(), Mode::None);
    EXPECT_EQ(controller->appView(), nullptr);
}

TEST_F(KSAppViewControllerTests, GoingStaticLetsGoOfTheRunningUpdatesAndLiveAgainKeepsTheAppView) {
    const auto controller = controllerFor(kNotes, false);
    controller->setRequestedMode(Mode::Live);
    // There is deliberately no settle() before this: the activation must still be running for the
    // switch to Static to have something to interrupt.
    ASSERT_EQ(controller->activeTransitions().size(), 1u);
    const auto appView = controller->appView();

    controller->setRequestedMode(Mode::Static);
    EXPECT_TRUE(controller->activeTransitions().empty()) << "interrupted and forgotten";
    EXPECT_NE(appView->displayMode(), KSAppViewDisplayMode::Automatic) << "a still picture, or its fallback";
    settle();
    EXPECT_FALSE(inTheForeground(kNotes));

    controller->setRequestedMode(Mode::Live);
    settle();
    // Compares pointers: the view kept from the first activation must be the one in use, not an
    // equal replacement.
    EXPECT_EQ(controller->appView(), appView);
    EXPECT_EQ(appView->displayMode(), KSAppViewDisplayMode::Automatic);
    EXPECT_TRUE(inTheForeground(kNotes));
    EXPECT_TRUE(controller->activeTransitions().empty()) << "a completed update is forgotten";
}

namespace {

// The transition contexts of the settings changes of one scene.
class SceneUpdates final : public WKSceneManagerObserver {
public:
    // The observer hears about updates of all scenes the manager handles, so it needs the one
    // scene to filter by.
    explicit SceneUpdates(std::shared_ptr<WKScene> scene) : _scene(std::move(scene)) {}
    void sceneManagerWillUpdateSceneWithSettingsTransitionContext(
        const std::shared_ptr<WKSceneManager>&, const std::shared_ptr<WKScene>& scene,
        const std::shared_ptr<const WKSSceneSettings>&,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) override {
        if (scene == _scene) {
            // Pushed even when null, so the size of the list is the number of updates; a test must
            // check a context before using it.
            contexts.push_back(transitionContext);
        }
    }
    std::vector<std::shared_ptr<WKSSceneTransitionContext>> contexts;

private:
    const std::shared_ptr<WKScene> _scene;
};

// A turn of the window the controller's view is in, of `duration` seconds.
class WindowTurn final : public TKViewControllerTransitionCoordinator {
public:
    // Animated follows from the duration: 0.4 is an animated turn, 0 would not be. The alongside
    // blocks are accepted but not run, so a test using this cannot depend on their effects.
    explicit WindowTurn(double duration) : _duration(duration) {}
    bool isAnimated() const override { return _duration > 0; }
    TimeInterval transitionDuration() const override { return _duration; }
    bool isCancelled() const override { return false; }
    bool animateAlongsideTransitionCompletion(Block, Block) override { return true; }

private:
    const double _duration;
};

} // namespace

// A hosted application that takes no device-orientation events turns with
// the window it is shown in, over the turn's time and in step with the
// shell's drawing; one that follows the device itself is left alone.
TEST_F(KSAppViewControllerTests, AHostedApplicationTurnsWithTheWindowUnlessItFollowsTheDevice) {
    const auto controller = controllerFor(kNotes, false);
    const auto window = std::make_shared<TKWindow>(Rect::make(0, 0, 375, 667));
    window->makeKeyAndVisible();
    // The controller's view has to be inside the window, whose orientation the hosted scene is
    // expected to take.
    window->addSubview(controller->view());
    // Not hosting yet: nothing to turn.
    controller->viewWillTransitionToSizeWithTransitionCoordinator({667, 375}, std::make_shared<WindowTurn>(0.4));
    controller->setRequestedMode(Mode::Live);
    settle();
    const auto scene = sceneOf(kNotes);
    ASSERT_NE(scene, nullptr);
    const auto updates = std::make_shared<SceneUpdates>(scene);
    WKSceneManager::sharedInstance()->addObserver(updates);

    // The window is turned before the controller is told. The size 667 by 375 fits both landscape
    // orientations, so it cannot by itself account for the LandscapeRight expected below.
    window->_setRotatableViewOrientationDurationForce(TKInterfaceOrientation::LandscapeRight, 0.4, true);
    controller->viewWillTransitionToSizeWithTransitionCoordinator({667, 375}, std::make_shared<WindowTurn>(0.4));
    EXPECT_EQ(scene->settings()->interfaceOrientation(), TKInterfaceOrientation::LandscapeRight);
    // One turn must give exactly one update, carrying the coordinator's 0.4 seconds and a fence.
    ASSERT_EQ(updates->contexts.size(), 1u);
    const auto& context = updates->contexts.front();
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->animationSettings(), nullptr);
    EXPECT_DOUBLE_EQ(context->animationSettings()->duration(), 0.4);
    EXPECT_NE(context->animationFence(), nullptr);

    // This change goes to the observed scene as well, so whatever it records is cleared before the
    // second turn; otherwise the check for no updates could fail because of the test's own change.
    scene->updateSettingsWithBlock(
        [](WKSMutableSceneSettings& settings) { settings.setDeviceOrientationEventsEnabled(true); });
    updates->contexts.clear();
    window->_setRotatableViewOrientationDurationForce(TKInterfaceOrientation::Portrait, 0.4, true);
    controller->viewWillTransitionToSizeWithTransitionCoordinator({375, 667}, std::make_shared<WindowTurn>(0.4));
    EXPECT_TRUE(updates->contexts.empty());
    // The window is back in portrait by now, so the scene keeping LandscapeRight shows that the
    // turn was not passed on.
    EXPECT_EQ(scene->settings()->interfaceOrientation(), TKInterfaceOrientation::LandscapeRight);
}

// While Live, only the controller sends its application away: something else
// backgrounding the scene, or taking the occlusion-ignoring reason the
// controller activated it with, is reported.
TEST_F(KSAppViewControllerTests, WhileLiveAnotherSendingTheSceneAwayIsReported) {
    // Capture starts before the controller exists, so that a false report during its own
    // activation would be caught by the two checks below.
    const auto sink = LogCapture::begin();
    const auto controller = controllerFor(kNotes, false);
    // Must come before going Live, since the activation is what puts the occlusion reason on the
    // scene.
    controller->setIgnoresOcclusions(true);
    controller->setRequestedMode(Mode::Live);
    settle();
    const auto scene = sceneOf(kNotes);
    ASSERT_TRUE(inTheForeground(kNotes));
    EXPECT_TRUE(sink->recordsContaining("out from underneath us").empty()) << "not for its own activation";
    EXPECT_TRUE(sink->recordsContaining("ignoreOcclusionReasons").empty());

    // The reason is the identifier controllerFor gives its controllers; a different string here
    // would take away nothing the controller watches for.
    scene->updateSettingsWithBlock(
        [](WKSMutableSceneSettings& settings) { settings.removeIgnoreOcclusionReason("LockScreenPage"); });
    EXPECT_FALSE(sink->recordsContaining("[[sceneSettings ignoreOcclusionReasons] containsObject:_identifier]").empty());
    scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.setBackgrounded(true); });
    EXPECT_FALSE(sink->recordsContaining("Something changed the app's (" + std::string(kNotes) +
                                         ") foreground status out from underneath us (current mode: ")
                     .empty());

    // Its own deactivation is not reported.
    sink->clear();
    // The scene returns to the foreground first, so that going Static has something to send away.
    // The sink was cleared before this, so the reports provoked above do not count.
    scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.setBackgrounded(false); });
    controller->setRequestedMode(Mode::Static);
    EXPECT_TRUE(sink->recordsContaining("out from underneath us").empty());
}

TEST_F(KSAppViewControllerTests, AnApplicationThatEndsWhileLiveIsActivatedAgain) {
    const auto controller = controllerFor(kNotes, false);
    controller->setRequestedMode(Mode::Live);
    settle();
    ASSERT_TRUE(inTheForeground(kNotes));
    // Holding the old scene keeps its address taken, so the pointer comparison below cannot
    // mistake a new scene for it.
    const auto ended = sceneOf(kNotes);

    WKSceneManager::sharedInstance()->destroySceneWithTransitionContext(
        registry->applicationWithBundleIdentifier(kNotes)->scenes().mainSceneID(), nullptr);
    // The mode is not requested again after the scene is destroyed, so its return must come from
    // the controller still being Live.
    settle();
    ASSERT_NE(sceneOf(kNotes), nullptr);
    EXPECT_NE(sceneOf(kNotes), ended) << "a scene made anew";
    EXPECT_TRUE(inTheForeground(kNotes));
    EXPECT_EQ(controller->currentMode(), Mode::Live);
}

TEST_F(KSAppViewControllerTests, ActionsGoWithTheNextActivationOrAtOnceWhileLive) {
    const auto controller = controllerFor(kNotes, false);
    const auto first = std::make_shared<WKSAction>();
    controller->setActionsToDeliver({first});
    controller->setRequestedMode(Mode::Live);
    // Checked before settle(), because a completed update is forgotten and its application entity
    // could no longer be read from the list.
    ASSERT_EQ(controller->activeTransitions().size(), 1u);
    EXPECT_EQ(controller->activeTransitions().front()->application()->actions(),
              KSAppViewController::Actions{first});
    EXPECT_TRUE(controller->actionsToDeliver().empty());
    settle();

    const auto second = std::make_shared<WKSAction>();
    // Already Live, so the actions leave the controller within this call and without an activation
    // to carry them; their arrival at the scene's client is checked once the run loop has
    // advanced.
    controller->setActionsToDeliver({second});
    EXPECT_TRUE(controller->actionsToDeliver().empty());
    EXPECT_TRUE(controller->activeTransitions().empty()) << "no new scene update";
    settle();
    const auto& received = sceneOf(kNotes)->client()->receivedActions();
    EXPECT_NE(std::find(received.begin(), received.end(), second), received.end());
}

TEST_F(KSAppViewControllerTests, ReleasedWithoutInvalidatingItSaysSoAndLetsTheApplicationGo) {
    // Built by hand instead of through controllerFor, whose list would keep a second reference:
    // setting the pointer to nullptr would then not destroy the controller, and TearDown would
    // invalidate it.
    auto controller = std::make_shared<KSAppViewController>(
        "LockScreenPage",
        KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(kNotes)));
    controller->setAutomatesLifecycle(false);
    controller->setRequestedMode(Mode::Live);
    settle();
    ASSERT_TRUE(inTheForeground(kNotes));

    const auto sink = LogCapture::begin();
    // Drops the last reference held here, so the destructor runs on this line and its message is
    // already in the sink for the check that follows.
    controller = nullptr;
    EXPECT_EQ(
        sink->recordsContaining("AppViewController must be explicitly invalidated before it can deallocate.")
            .size(),
        1u);
    LogCapture::end();
    // The run loop has to advance once more before the application's scene is expected to have
    // left the foreground.
    settle();
    EXPECT_FALSE(inTheForeground(kNotes));
}
