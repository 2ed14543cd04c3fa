#include "car/tests/KSCorvidTesting.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "core/KSCommon.h"
#include "scenes/KSAppView.h"
#include "workspace/KSActivationSettings.h"
#include "workspace/KSCorvidConnectWorkspaceTransaction.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"

#include "harness/TestEnvironment.h"
#include "roadlink/RLAppPolicy.h"
#include "sillwork/SWSettingFlag.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

#include <gtest/gtest.h>

namespace {

using namespace KSCorvidTesting;

constexpr const char* kNavigation = "com.example.navigation";
constexpr const char* kPodcasts = "com.example.podcasts";
constexpr const char* kMessages = "com.example.messages";
constexpr const char* kNotes = "com.example.notes";

ApplicationProfile application(const std::string& bundleIdentifier, const char* carCategory) {
    ApplicationProfile profile;
    profile.bundleIdentifier = bundleIdentifier;
    profile.type = 2;
    profile.sdkVersion = "17.0";
    Value::Dictionary info{{std::string(ApplicationProfile::kBundleIdentifierKey), Value(bundleIdentifier)}};
    if (carCategory) {
        info[std::string(RLCarDeclarationInfoKey)] =
            Value(Value::Dictionary{{"RLCarCategory", Value(carCategory)}});
    }
    profile.infoDictionary = Value(std::move(info));
    return profile;
}

// A phone with car support running the workspace, with a navigation and a
// messaging application that can run on the car, a podcast player that plays
// through the car's now playing, and notes, which declares nothing.
class KSCorvidConnectTransactionTests : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceProfile device;
        device.deviceClass = 1;
        device.screenSize = Size{375, 667};
        device.screenScale = 2;
        device.capabilities = Value(
            Value::Dictionary{{std::string(KSPlatformController::kCarIntegrationCapability), Value(true)}});
        device.applications = {application(kNavigation, "screen"), application(kMessages, "screen"),
                               application(kPodcasts, "audio"), application(kNotes, nullptr)};
        SimulatedDevice::sharedInstance()->setProfile(std::move(device));
        WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
        registry = KSApplicationController::sharedInstance();
        KSSceneManagerCoordinator::sharedInstance();
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        KSAssistantController::sharedInstance()->setPluginSupportedAndEnabled(true);
        KSCommonInitialize();
        KSMainWorkspace::start();
        RunLoop::runUntilIdle();
    }

    void launch(const char* bundleIdentifier) {
        const auto workspace = KSMainWorkspace::sharedInstance();
        const auto entity = KSWorkspaceApplication::entityForApplication(
            registry->applicationWithBundleIdentifier(bundleIdentifier));
        // The car is what these tests look at: the phone switches without its zoom.
        entity->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingNoAnimate);
        ASSERT_TRUE(workspace->executeTransitionRequest(
            workspace->createRequestForApplicationActivationOptions(entity, 0)));
        RunLoop::advance(10);
    }

    std::shared_ptr<WKScene> mainScene(const char* bundleIdentifier) const {
        return WKSceneManager::sharedInstance()->sceneWithIdentifier(
            registry->applicationWithBundleIdentifier(bundleIdentifier)->mainSceneID());
    }
    std::string carSceneID(const char* bundleIdentifier) const {
        return KSAppView::sceneIdentifierForApplicationOnDisplay(
            *registry->applicationWithBundleIdentifier(bundleIdentifier),
            WKDisplayManager::sharedInstance()->carDisplay());
    }
    static bool ignoresOcclusionForTheCar(const std::shared_ptr<WKScene>& scene) {
        return scene &&
               scene->settings()->ignoreOcclusionReasons().contains(std::string(KSCarIgnoreOcclusionsReason));
    }
    static std::size_t logged(std::string_view fragment) {
        return TestEnvironment::logs().recordsContaining(fragment).size();
    }

    std::shared_ptr<KSApplicationController> registry;
};

TEST_F(KSCorvidConnectTransactionTests, TheFrontCarApplicationComesOnTheCarAndTheOthersGetBackgroundScenes) {
    launch(kMessages);
    launch(kNotes);
    launch(kNavigation);
    ASSERT_NE(mainScene(kNavigation), nullptr);
    const auto controller = plugInCar();
    ASSERT_NE(controller, nullptr);
    RunLoop::advance(5);
    EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::Active);
    const std::string navigationOnCar = carSceneID(kNavigation);
    const std::string messagesOnCar = carSceneID(kMessages);
    EXPECT_EQ(logged("CorvidConnected: creating primaryCarScene=" + navigationOnCar), 1u);
    EXPECT_EQ(logged("CorvidConnected: creating backgroundCarScene=" + messagesOnCar), 1u);
    EXPECT_EQ(logged("CorvidConnected: creating backgroundCarScene=" + navigationOnCar), 0u);
    EXPECT_TRUE(ignoresOcclusionForTheCar(mainScene(kNavigation)));
    EXPECT_FALSE(ignoresOcclusionForTheCar(mainScene(kMessages)));
    const auto sceneHost = WKSceneManager::sharedInstance();
    ASSERT_NE(sceneHost->sceneWithIdentifier(navigationOnCar), nullptr);
    ASSERT_NE(sceneHost->sceneWithIdentifier(messagesOnCar), nullptr);
    EXPECT_EQ(sceneHost->sceneWithIdentifier(carSceneID(kNotes)), nullptr);

    ASSERT_TRUE(RLSimulatedCar::unplug());
    RunLoop::advance(5);
    EXPECT_EQ(sceneHost->sceneWithIdentifier(navigationOnCar), nullptr);
    EXPECT_EQ(sceneHost->sceneWithIdentifier(messagesOnCar), nullptr);
    EXPECT_FALSE(ignoresOcclusionForTheCar(mainScene(kNavigation)));
    EXPECT_FALSE(controller->isConnected());
}

TEST_F(KSCorvidConnectTransactionTests, AMediaApplicationInFrontLaysOutTheCarsNowPlaying) {
    launch(kPodcasts);
    const auto controller = plugInCar();
    ASSERT_NE(controller, nullptr);
    RunLoop::advance(5);
    EXPECT_EQ(logged(std::string("CorvidConnected: laying out for nowPlaying=") + kPodcasts), 1u);
    EXPECT_EQ(WKSceneManager::sharedInstance()->sceneWithIdentifier(carSceneID(kPodcasts)), nullptr);
    EXPECT_FALSE(ignoresOcclusionForTheCar(mainScene(kPodcasts)));
    EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::Active);
}

TEST_F(KSCorvidConnectTransactionTests, ACarSceneTheCarSceneManagerLostIsDestroyedAsAbandoned) {
    launch(kNavigation);
    const auto controller = plugInCar();
    ASSERT_NE(controller, nullptr);
    RunLoop::advance(5);
    const std::string navigationOnCar = carSceneID(kNavigation);
    ASSERT_NE(WKSceneManager::sharedInstance()->sceneWithIdentifier(navigationOnCar), nullptr);
    // The car's scene manager goes before the car does.
    KSSceneManagerCoordinator::sharedInstance()->removeManagerForDisplay(controller->dizDisplay());
    ASSERT_TRUE(RLSimulatedCar::unplug());
    RunLoop::advance(5);
    EXPECT_EQ(logged("CorvidDisconnected: found abandoned scene="), 1u);
    EXPECT_EQ(WKSceneManager::sharedInstance()->sceneWithIdentifier(navigationOnCar), nullptr);
}

TEST_F(KSCorvidConnectTransactionTests, AnApplicationsCarPolicyIsEvaluatedOncePerSession) {
    const auto controller = plugInCar();
    ASSERT_NE(controller, nullptr);
    const auto configuration = controller->sessionConfiguration();
    const auto navigation = registry->applicationWithBundleIdentifier(kNavigation);
    const auto policy = configuration->policyForApp(*navigation);
    ASSERT_NE(policy, nullptr);
    EXPECT_TRUE(policy->canDisplayOnCarScreen());
    EXPECT_FALSE(policy->launchUsingMusicUIService());
    EXPECT_EQ(configuration->policyForApp(*navigation), policy);
    const auto podcasts = configuration->policyForApp(*registry->applicationWithBundleIdentifier(kPodcasts));
    ASSERT_NE(podcasts, nullptr);
    EXPECT_TRUE(podcasts->launchUsingMusicUIService());
    EXPECT_FALSE(podcasts->canDisplayOnCarScreen());
    EXPECT_EQ(configuration->policyForApp(*registry->applicationWithBundleIdentifier(kNotes)), nullptr);

    // Outside a country that supports car integration nothing runs on the car.
    configuration->setGeoSupported(false);
    const auto messages = configuration->policyForApp(*registry->applicationWithBundleIdentifier(kMessages));
    ASSERT_NE(messages, nullptr);
    EXPECT_FALSE(messages->isCarSupported());
    EXPECT_FALSE(messages->canDisplayOnCarScreen());
}

} // namespace
