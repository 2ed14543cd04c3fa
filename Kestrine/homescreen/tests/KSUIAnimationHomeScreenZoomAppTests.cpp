/*
 * Runs the zoom between a home screen icon and an application in both directions and checks the
 * state it leaves behind. Each test builds an animation from a transition request and a direction,
 * gives it a provider naming the application that comes or goes, and calls begin(). The outcome is
 * then steered from outside by setting the application's activation state, cancelling, or turning
 * back to the switcher. The run loop is driven by hand, so a test reads the result once the queued
 * work has drained. The fixtures differ in how much of the shell stands behind the animation.
 */
#include "homescreen/KSUIAnimationHomeScreenZoomApp.h"
#include "homescreen/KSUIAnimationHomeScreenZoomAppTestApi.h"
#include "base/KSShellServices.h"
#include "testsupport/KSTestShell.h"

#include "animations/KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationTestApi.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSLeafIconViewController.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "base/KSWindow.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "testsupport/KSTestDevice.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSViewControllerTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"

#include "dispatch/RunLoop.h"
#include "foundation/LogCapture.h"
#include "applications/KSActivationSettings.h"
#include "welkin/WKDisplayManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Direction = KSUIAnimationZoomApp::ZoomDirection;
using State = KSApplicationActivationState;

const std::string kNotes = "com.example.notes";

// The smaller setup: a device holding one application, with the main workspace started on it. The
// device is installed first because the application and its icon are then looked up by the same
// bundle identifier. Nothing here begins an animation, so each test chooses its own direction and
// provider.
class KSUIAnimationHomeScreenZoomAppTests : public ::testing::Test {
protected:
    void SetUp() override {
        KSTestDevice::install({KSTestDevice::application(kNotes)}, false);
        KSMainWorkspace::start();
        request = KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
        notesApp =
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kNotes);
        notes = KSWorkspaceApplication::entityForApplication(notesApp);
        icon =
            KSShellServices::current().homeScreen().iconController()->model()->applicationIconForBundleIdentifier(kNotes);
    }

    std::shared_ptr<KSMainWorkspaceTransitionRequest> request;
    std::shared_ptr<KSApplication> notesApp;
    std::shared_ptr<KSWorkspaceApplication> notes;
    std::shared_ptr<KSLeafIcon> icon;
};

} // namespace

namespace {

// A launch from the idle home screen, with a request that carries no layout
// (so no copy of the application zooms): the navigation expands the icon and
// reports at once, and the launch is left waiting for the application.
class KSUIAnimationHomeScreenZoomAppNavigationTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // controller and the icon without checking them again.
        ASSERT_NE(controller, nullptr);
        launched = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            hometest::appID(2));
        icon = controller->model()->leafIconForIdentifier(hometest::appID(2));
        ASSERT_NE(icon, nullptr);
    }

    // Returns an animation that has already begun, with its application still Activating. The
    // provider and the activation state are both set before begin(), since the navigation needs to
    // know which application is launching and must find it not yet active. How the launch ends is
    // left to the caller: Activated lets it finish, NotRunning makes it fail.
    std::shared_ptr<KSUIAnimationHomeScreenZoomApp> beginLaunch() {
        auto animation = std::make_shared<KSUIAnimationHomeScreenZoomApp>(
            KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay()),
            Direction::Up);
        animation->setTransitionContextProvider(
            std::make_shared<KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider>(
                KSWorkspaceApplication::entityForApplication(launched), nullptr));
        KSApplicationTestApi::setActivationState(*launched, State::Activating);
        animation->begin();
        return animation;
    }

    // Null covers two cases: nothing is expanded, or the deepest expanded controller is not a leaf
    // icon's, in which case the cast fails. The tests read null as the icon having been collapsed.
    std::shared_ptr<KSLeafIconViewController> expandedLeaf() const {
        return std::dynamic_pointer_cast<KSLeafIconViewController>(
            controller->_rootFolderController()->deepestExpandedDescendantViewController());
    }

    std::shared_ptr<KSIconController> controller;
    std::shared_ptr<KSApplication> launched;
    std::shared_ptr<KSLeafIcon> icon;
};

} // namespace

TEST_F(KSUIAnimationHomeScreenZoomAppNavigationTests, ALaunchWaitsForActivationThenCrossfadesAndCleansUp) {
    auto animation = beginLaunch();
    ASSERT_EQ(animation->animationState(), KSUIAnimationControllerState::Running);
    // The navigation expanded the icon and told the animation which it was.
    EXPECT_EQ(animation->transitioningIcon(), icon);
    ASSERT_NE(expandedLeaf(), nullptr);
    EXPECT_EQ(expandedLeaf()->leafIcon(), icon);
    // Zoomed, but the application is not active yet: it waits.
    EXPECT_TRUE(animation->finishedZooming());
    EXPECT_TRUE(animation->isAttemptingCrossfade());
    EXPECT_TRUE(animation->transition()->isTransitioning());

    // Activation is what the waiting launch needs to go on to its crossfade. The clock is then
    // moved by exactly the crossfade's length, and the run loop is drained so that the completion
    // and the clean-up behind it have run before the state is read.
    KSApplicationTestApi::setActivationState(*launched, State::Activated);
    RunLoop::advance(KSUIAnimationHomeScreenZoomApp::kCrossfadeDuration);
    RunLoop::runUntilIdle();
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    // What the launch may hold for its duration has to be given back by clean-up. A hidden status
    // bar or delayed wallpaper styles left behind would outlast the animation that asked for them.
    EXPECT_EQ(animation->_hideStatusBarAssertion(), nullptr);
    EXPECT_FALSE(KSShellServices::current().wallpaper().wallpaperController()->shouldDelayHomescreenStyleUpdates());
    // The expanded application icon is collapsed again without animation.
    EXPECT_EQ(expandedLeaf(), nullptr);
    EXPECT_FALSE(controller->_rootFolderController()->isTransitioning());
}

TEST_F(KSUIAnimationHomeScreenZoomAppNavigationTests, AnApplicationThatExitsDuringTheZoomFailsTheLaunch) {
    // Capturing starts before the launch so that messages from any stage of it are kept, from the
    // zoom to the failure.
    const auto logs = LogCapture::begin();
    auto animation = beginLaunch();
    // By now the zoom has finished and the animation is waiting for activation, so this change of
    // state arrives where Activated was expected. The clock is not advanced afterwards: failing
    // does not wait for a crossfade, and draining the run loop is enough to reach clean-up.
    KSApplicationTestApi::setActivationState(*launched, State::NotRunning);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(animation->activationFailed());
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_FALSE(animation->isAttemptingCrossfade());
    EXPECT_FALSE(logs->recordsContaining("stopped running during the zoom").empty());
    EXPECT_TRUE(logs->containsMessage("[KSUIAnimationController] noteAnimationDidFail: Animation failed."));
    EXPECT_EQ(expandedLeaf(), nullptr);
    LogCapture::end();
}

TEST_F(KSUIAnimationHomeScreenZoomAppTests, ALaunchWithoutAnIconCompletesFromTheNavigation) {
    auto animation = std::make_shared<KSUIAnimationHomeScreenZoomApp>(request, Direction::Up);
    auto stranger = KSWorkspaceApplication::entityForApplication(notesApp);
    // The activation setting asks for the leaf icon "com.example.nowhere", while the device was
    // installed with com.example.notes alone. The lookup therefore finds no icon, and
    // transitioningIcon() is still null at the end.
    stranger->setObjectForActivationSetting(Value("com.example.nowhere"), kKSAppActivationSettingFromIconWithLeafIdentifier);
    animation->setTransitionContextProvider(
        std::make_shared<KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider>(stranger,
                                                                                                     nullptr));
    // The application is active before the animation begins, so there is nothing left to wait for,
    // and the launch completes without the clock being moved.
    KSApplicationTestApi::setActivationState(*notesApp, State::Activated);
    animation->begin();
    RunLoop::runUntilIdle();
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_EQ(animation->transitioningIcon(), nullptr);
}

TEST_F(KSUIAnimationHomeScreenZoomAppTests, ReversingAZoomDownWithoutAnIconEndsItCancelled) {
    KSApplicationTestApi::setActivationState(*notesApp, State::Activated);
    auto animation = std::make_shared<KSUIAnimationHomeScreenZoomApp>(request, Direction::Down);
    animation->setTransitionContextProvider(
        std::make_shared<KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider>(nullptr,
                                                                                                     notes));
    // The icon keeps the navigation's completion from ending the transition;
    // then the hook is taken never to have named one.
    animation->setTransitioningIcon(icon);
    animation->begin();
    ASSERT_TRUE(animation->transition()->isTransitioning());
    animation->setTransitioningIcon(nullptr);
    // Started after begin() and just before the cancel, so that the message looked for below comes
    // from the cancelling and not from the start of the zoom.
    const auto logs = LogCapture::begin();
    // Taken before the cancel because it is inspected after the animation has cleaned up. The two
    // checks on it belong together: the transition has ended, and it ended as cancelled rather
    // than as completed.
    const auto transition = animation->transition();
    animation->cancelTransition();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(transition->transitionWasCancelled());
    EXPECT_FALSE(transition->isTransitioning());
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_FALSE(logs->recordsContaining("without a transitioning icon").empty());
    LogCapture::end();
}

namespace {

// The whole shell on a phone, so that the home screen window lives in the
// shell's own scene, where the switcher and the transitions host it.
class KSUIAnimationHomeScreenZoomAppInTheShellTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
        controller = KSShellServices::current().homeScreen().iconController();
        ASSERT_NE(controller, nullptr);
        launched = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            kMessages);
        ASSERT_NE(launched, nullptr);
        icon = controller->model()->leafIconForIdentifier(kMessages);
        ASSERT_NE(icon, nullptr);
    }

    const std::string kMessages = "com.orvane.messages";
    std::shared_ptr<KSIconController> controller;
    std::shared_ptr<KSApplication> launched;
    std::shared_ptr<KSLeafIcon> icon;
};

} // namespace

TEST_F(KSUIAnimationHomeScreenZoomAppInTheShellTests, TurningBackToTheSwitcherKeepsTheHomeScreenWindowFromBeingHostedUntilCleanUp) {
    const auto window = std::dynamic_pointer_cast<KSWindow>(controller->view()->window());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->scene(), nullptr);
    const auto& hostManager = window->scene()->hostManager();
    KSApplicationTestApi::setActivationState(*launched, State::Activated);
    auto animation = std::make_shared<KSUIAnimationHomeScreenZoomApp>(
        KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay()),
        Direction::Down);
    animation->setTransitionContextProvider(
        std::make_shared<KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider>(
            nullptr, KSWorkspaceApplication::entityForApplication(launched)));
    // Shows that hosting is allowed beforehand, so that the disabled state seen next is the work
    // of dismissToSwitcher() and not something left by the boot.
    ASSERT_FALSE(hostManager->isHostingDisabled());

    // The zoom-down turns back to the switcher: no one may show the home
    // screen window's scene meanwhile.
    KSUIAnimationHomeScreenZoomAppTestApi::dismissToSwitcher(*animation);
    EXPECT_TRUE(hostManager->isHostingDisabled());
    // Kept in a local so that it can be compared after the second request and examined once the
    // animation has dropped its own.
    const auto assertion = KSUIAnimationHomeScreenZoomAppTestApi::disableHomeScreenWindowHostingAssertion(*animation);
    ASSERT_NE(assertion, nullptr);
    EXPECT_EQ(assertion->reason(), "KSDismissToSwitcherReason");
    // Asked twice, it holds one.
    KSUIAnimationHomeScreenZoomAppTestApi::dismissToSwitcher(*animation);
    EXPECT_EQ(KSUIAnimationHomeScreenZoomAppTestApi::disableHomeScreenWindowHostingAssertion(*animation), assertion);

    // The zoom-down runs to its end (here at once: no icon animates) and cleans up.
    animation->begin();
    RunLoop::runUntilIdle();
    ASSERT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    // The local still refers to the assertion after the animation has let go of it. Being invalid
    // therefore means that clean-up invalidated it, and that hosting does not stay disabled merely
    // because someone holds a reference.
    EXPECT_FALSE(assertion->isValid());
    EXPECT_FALSE(hostManager->isHostingDisabled());
    EXPECT_EQ(KSUIAnimationHomeScreenZoomAppTestApi::disableHomeScreenWindowHostingAssertion(*animation), nullptr);
}
