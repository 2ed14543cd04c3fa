/*
 * Puts synthetic fingers on the display and checks who ends up with them: the edge pull that
 * brings up the side application, or the application under the finger. The fixture boots a tablet
 * with two applications, launches one as primary and names the other as the side application in
 * the scene manager's state. The touch tests then inject a finger, advance the virtual run loop
 * and read touch phases, gesture state and layout roles. The remaining test sends no touch and
 * checks which window the system gestures belong to.
 */
#include "base/KSShellServices.h"
#include "multitasking/KSGrabberTongue.h"
#include "multitasking/KSMainDisplaySceneLayoutGestureManager.h"
#include "multitasking/KSSceneResizeFangleGestureRecognizer.h"
#include "multitasking/tests/KSTabletWorkspaceTesting.h"

#include "core/KSCommonInitialize.h"
#include "hardware/KSScreenEdgePanGestureRecognizer.h"
#include "hardware/KSSystemGestureManager.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSSideAppState.h"

#include "rearward/RWSTouchInjector.h"

#include "dispatch/RunLoop.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSystemGestureManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The side-by-side gestures get their touches the way the device gives them:
// from the event server, on the main display, with nothing of theirs on a view.

namespace {

using KSTestDevice::application;

constexpr const char* kPrimary = "com.example.primary";
constexpr const char* kSide = "com.example.side";

class KSSystemGestureDeliveryTests : public KSTabletWorkspaceTest {
protected:
    void SetUp() override {
        KSCommonInitialize();
        installApplications({application(kPrimary, true), application(kSide, true)});
        launch(kPrimary);
        ASSERT_EQ(identifierInRole(KSLayoutRole::Primary), kPrimary);
        layout = std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(
            KSSceneLayoutViewController::mainDisplayLayoutViewController());
        ASSERT_NE(layout, nullptr);
        manager = std::dynamic_pointer_cast<KSMainDisplaySceneLayoutGestureManager>(layout->sceneLayoutGestureManager());
        ASSERT_NE(manager, nullptr);
        // This only names the side application. Nothing is put in the side role here, so the role
        // is still empty when a test starts, and the tap test relies on that.
        auto state = std::make_shared<KSSideAppState>();
        state->setSideAppIdentifier(std::string(kSide));
        KSSceneManagerCoordinator::mainDisplaySceneManager()->setSideAppState(state);
    }
    // The injector is shared between tests, and a failed ASSERT leaves a test before its touchUp.
    // Cancelling here keeps such a finger from staying down into the next test.
    void TearDown() override { RWSTouchInjector::sharedInstance()->cancelAllTouches(); }

    std::shared_ptr<KSMainDisplaySceneLayoutViewController> layout;
    std::shared_ptr<KSMainDisplaySceneLayoutGestureManager> manager;
};

} // namespace

TEST_F(KSSystemGestureDeliveryTests,
       APullFromTheEdgeOfTheDisplayFiresTheGrabberAndTakesTheTouchFromTheApplication) {
    const auto pull = manager->sideAppGrabberTongue()->edgePullGestureRecognizer();
    ASSERT_EQ(pull->view(), nullptr) << "a display-level gesture";
    const auto touches = RWSTouchInjector::sharedInstance();
    const Rect bounds = layout->view()->bounds();
    // The finger lands two points inside the right edge at half height: on a view 768 points wide,
    // x is 766.
    const long finger = *touches->touchDown({bounds.width() - 2, bounds.midY()});
    const std::shared_ptr<TKTouch> applicationTouch = touches->touchForFinger(finger);
    ASSERT_NE(applicationTouch->window(), nullptr) << "the scene under the finger has its own touch";
    // The recognizer already counts the finger at touch-down, while the application still has its
    // own touch for it.
    EXPECT_EQ(pull->numberOfTouches(), 1u);

    // Ten moves of 25 points, each 0.03 s after the last, carry the finger 250 points inward in
    // 0.3 s. The first move alone has to begin the gesture, cancel the application's touch and
    // create the reveal transaction. No run loop turn separates that move from its checks, so all
    // three must happen within the call to touchMove.
    for (int step = 1; step <= 10; ++step) {
        RunLoop::advance(0.03);
        touches->touchMove(finger, {bounds.width() - 2 - 25.0 * step, bounds.midY()});
        if (step == 1) {
            EXPECT_EQ(pull->state(), TKGestureRecognizerState::Began);
            EXPECT_EQ(applicationTouch->phase(), TKTouchPhase::Cancelled)
                << "the pull took the finger from the application under it";
            EXPECT_NE(manager->currentSideAppRevealTransaction(), nullptr);
        }
    }
    touches->touchUp(finger);
    // Lets the queued work and any running workspace transaction finish, so that the role read
    // next is the final one.
    settle();
    EXPECT_EQ(identifierInRole(KSLayoutRole::Side), kSide);
    EXPECT_FALSE(manager->anyLayoutGestureActive());
}

TEST_F(KSSystemGestureDeliveryTests, TheMainDisplaysGesturesHaveTheSceneHostsWindowOfThatDisplay) {
    // The window is reached by two routes, the shell's manager for the main display and the shared
    // manager asked for that display, and both must give the same object.
    const auto window =
        KSShellServices::current().hardware().mainDisplaySystemGestureManager()->windowForSystemGestures();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window, WKSystemGestureManager::sharedInstance()->windowForSystemGesturesForDisplay(
                          WKDisplayManager::sharedInstance()->mainDisplay()));
    EXPECT_EQ(window->screen(), TKScreen::mainScreen());
}

TEST_F(KSSystemGestureDeliveryTests, ATapInTheMiddleOfTheDisplayLeavesTheApplicationItsTouch) {
    const auto touches = RWSTouchInjector::sharedInstance();
    const Rect bounds = layout->view()->bounds();
    const long finger = *touches->touchDown({bounds.midX(), bounds.midY()});
    // Fetched while the finger is down and kept, so that the phase can still be read after the
    // lift.
    const std::shared_ptr<TKTouch> applicationTouch = touches->touchForFinger(finger);
    RunLoop::advance(0.1);
    touches->touchUp(finger);
    EXPECT_EQ(applicationTouch->phase(), TKTouchPhase::Ended);
    settle();
    // identifierInRole gives an empty string when no element has the role, so this checks that
    // nothing came up at the side.
    EXPECT_EQ(identifierInRole(KSLayoutRole::Side), "");
    EXPECT_EQ(manager->currentSideAppRevealTransaction(), nullptr);
}
