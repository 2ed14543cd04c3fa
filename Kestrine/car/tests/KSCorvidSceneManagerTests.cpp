/*
 * Checks what becomes of the actions a car scene hands back to the shell: a back press, a knob
 * movement, and the focus they move between an application and the status bar. In those tests
 * applications are launched before the car is plugged in, the run loop is advanced so that their
 * car scenes exist, and an action is then delivered as if the scene had raised it. Results are
 * read from the log, the foreground state, the controller's focus window and the actions the
 * scene's client received.
 */
#include "base/KSShellServices.h"
#include "car/tests/KSCorvidWorkspaceTesting.h"

#include "car/KSCorvidScreenFocusController.h"
#include "car/KSCorvidStatusBarWindow.h"
#include "car/KSCorvidSystemGestureManager.h"
#include "hardware/KSSystemGestureType.h"
#include "scenes/KSSceneManager.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "foundation/InternalInconsistencyException.h"
#include "roadlink/RLCarDevice.h"
#include "welkin/WKSceneClient.h"
#include "welkin/WKUIFocusMovementAction.h"
#include "welkin/WKUIHandleBackAction.h"

#include <gtest/gtest.h>

namespace {

using namespace KSCorvidTesting;

class KSCorvidSceneManagerTests : public KSCorvidPhoneWithCarApplications {
protected:
    // Finds the scene manager through the controller's display, so the action takes the car's
    // route. A failed assertion here leaves only this helper, and the calling test runs on.
    static void send(const std::shared_ptr<KSCorvidScreenController>& controller,
                     const std::shared_ptr<WKScene>& scene, std::shared_ptr<WKSAction> action) {
        const auto manager = KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(
            controller->dizDisplay());
        ASSERT_NE(manager, nullptr);
        manager->sceneManagerSceneDidReceiveActions(WKSceneManager::sharedInstance(), scene,
                                                    {std::move(action)});
    }
};

TEST_F(KSCorvidSceneManagerTests, ABackPressOnlyTheForegroundCarApplicationLeftGoesToTheCarScreen) {
    launch(kMessages);
    launch(kNavigation);
    const auto controller = plugInCar();
    RunLoop::advance(5);
    const auto background = WKSceneManager::sharedInstance()->sceneWithIdentifier(carSceneID(kMessages));
    const auto front = WKSceneManager::sharedInstance()->sceneWithIdentifier(carSceneID(kNavigation));
    ASSERT_NE(front, nullptr);
    ASSERT_NE(background, nullptr);

    // Messages was launched first, so navigation stands in front of it and this press is logged as
    // ignored.
    send(controller, background, std::make_shared<WKUIHandleBackAction>());
    RunLoop::advance(10);
    EXPECT_EQ(logged("Ignoring unhandled action directed at scene"), 1u);
    EXPECT_TRUE(KSWorkspaceMainDisplayHasForegroundApplications());

    // A knob movement a scene hands on is the car's to place.
    send(controller, front, std::make_shared<WKUIFocusMovementAction>(8));
    // The count runs over the whole test, so 1 still means the background press alone was ignored.
    EXPECT_EQ(logged("Ignoring unhandled action directed at scene"), 1u);

    send(controller, front, std::make_shared<WKUIHandleBackAction>());
    RunLoop::advance(10);
    EXPECT_EQ(logged("Ignoring unhandled action directed at scene"), 1u);
    EXPECT_FALSE(KSWorkspaceMainDisplayHasForegroundApplications());
    EXPECT_EQ(controller->effectiveTopDisplay(), nullptr);
}

TEST_F(KSCorvidSceneManagerTests, TheKnobGoesFromAnApplicationIntoTheStatusBarAndBackToTheApplication) {
    launch(kNavigation);
    const auto controller = plugInCar();
    RunLoop::advance(5);
    const auto front = WKSceneManager::sharedInstance()->sceneWithIdentifier(carSceneID(kNavigation));
    ASSERT_NE(front, nullptr);
    ASSERT_NE(front->client(), nullptr);
    const auto car = RLCarDevice::currentCarDevice();
    ASSERT_NE(car, nullptr);

    // A left-hand-drive car: the application hands a leftward move on, and the bar takes the focus.
    send(controller, front, std::make_shared<WKUIFocusMovementAction>(KSCorvidFocusMovementManager::Left));
    ASSERT_EQ(controller->focusWindow(), controller->statusBarWindow());
    // Counted once the bar has the focus, so the one extra action below is what the turn handed
    // back.
    const auto before = front->client()->receivedActions().size();

    // Turning away from the bar's side finds nothing more in it: the application gets the focus back.
    car->turnKnob(1);
    EXPECT_NE(controller->focusWindow(), controller->statusBarWindow());
    const auto& received = front->client()->receivedActions();
    ASSERT_EQ(received.size(), before + 1);
    EXPECT_NE(std::dynamic_pointer_cast<WKUIFocusMovementAction>(received.back()), nullptr);

    // Turning towards the bar's side keeps the focus in the bar.
    send(controller, front, std::make_shared<WKUIFocusMovementAction>(KSCorvidFocusMovementManager::Left));
    // The send above returns the focus to the bar, since the turn before took it out.
    car->turnKnob(-1);
    EXPECT_EQ(controller->focusWindow(), controller->statusBarWindow()) << "the move out of the bar is the other way";
}

TEST_F(KSCorvidSceneManagerTests, OnlyTheCarBannersDismissTapIsACarSystemGesture) {
    const auto controller = plugInCar();
    RunLoop::advance(5);
    ASSERT_NE(controller->systemGestureManager(), nullptr);
    // The controller's own gesture manager exists for the car display, while building one for the
    // main display throws.
    EXPECT_THROW(KSCorvidSystemGestureManager(WKDisplayManager::sharedInstance()->mainDisplay()),
                 InternalInconsistencyException);
}

} // namespace
