#include "base/KSShellServices.h"
#include "car/tests/KSCorvidWorkspaceTesting.h"

#include "backlight/KSHIDButtonSystemGestures.h"
#include "backlight/KSScreenshotManager.h"
#include "backlight/KSScreenshotManagerDataSource.h"
#include "assistant/KSPolicyAggregator.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManager.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "rearward/RWSHIDEventServer.h"
#include "rearward/RWSHIDUsage.h"
#include "welkin/WKSDisplay.h"

#include <gtest/gtest.h>

namespace {

using namespace KSCorvidTesting;

class KSCorvidButtonTests : public KSCorvidPhoneWithCarApplications {
protected:
    // The car's key, from the car's display.
    static RWSHIDInputOptions fromCar(const KSCorvidScreenController& controller) {
        return {kRWSHIDEventSourceAccessory, controller.dizDisplay()->identifier()};
    }
};

TEST_F(KSCorvidButtonTests, HoldingTheCarsBackKeySendsTheFrontApplicationHomeAndAShortPressDoesNot) {
    launch(kNavigation);
    const auto controller = plugInCar();
    RunLoop::advance(5);
    KSStartHIDButtonSystemGestures();
    const auto server = RWSHIDEventServer::sharedInstance();

    ASSERT_TRUE(server->keyDown(kRWSHIDPageConsumer, kRWSHIDUsageConsumerBack, fromCar(*controller)));
    RunLoop::advance(0.3);
    ASSERT_TRUE(server->keyUp(kRWSHIDPageConsumer, kRWSHIDUsageConsumerBack, fromCar(*controller)));
    RunLoop::advance(1);
    EXPECT_TRUE(KSWorkspaceMainDisplayHasForegroundApplications()) << "a short press is the application's";

    ASSERT_TRUE(server->keyDown(kRWSHIDPageConsumer, kRWSHIDUsageConsumerBack, fromCar(*controller)));
    RunLoop::advance(0.6);
    RunLoop::advance(10);
    EXPECT_FALSE(KSWorkspaceMainDisplayHasForegroundApplications());
    EXPECT_EQ(controller->effectiveTopDisplay(), nullptr);
}

using KSCorvidScreenshotTests = KSCorvidPhoneWithCarApplications;

TEST_F(KSCorvidScreenshotTests, AScreenshotCapturesTheCarScreenBesideTheMainScreen) {
    const auto controller = plugInCar();
    RunLoop::advance(5);
    ASSERT_NE(controller, nullptr);
    // The phone was unlocked since it started: both displays allow screenshots.
    const auto scenes = KSShellServices::current().scenes().sceneManagerCoordinator();
    for (const auto& display : {KSSceneManagerCoordinator::mainDisplaySceneManager()->display(), controller->dizDisplay()}) {
        scenes->sceneManagerForDisplay(display)->policyAggregator()->_setAuthenticationController(
            KSUserAuthenticationController::sharedInstance());
    }
    KSScreenshotManager manager(std::make_shared<KSScreenshotManagerDataSource>());
    KSScreenshotManager::Screenshots captured;
    manager.saveScreenshotsWithCompletion([&captured](const auto& screenshots) { captured = screenshots; });
    EXPECT_EQ(logged("Unable to snapshot display"), 0u);
    ASSERT_EQ(captured.size(), 2u);
    EXPECT_TRUE(captured[0].first->isMainDisplay());
    EXPECT_EQ(captured[1].first, controller->dizDisplay());
    EXPECT_NE(captured[1].second, nullptr);
}

} // namespace
