/*
 * Runs a simulated phone through plugging in and unplugging a car, and checks which application
 * scenes the car gets and loses. A test launches applications, plugs the car in, advances the run
 * loop so the connection work can finish, then reads the outcome from log counts, the shared scene
 * manager and the screen controller. The applications' car policies decide the outcome, and the
 * last test asks for those directly.
 */
#include "base/KSShellServices.h"
#include "car/tests/KSCorvidWorkspaceTesting.h"

namespace {

using namespace KSCorvidTesting;

using KSCorvidConnectTransactionTests = KSCorvidPhoneWithCarApplications;

// Navigation is launched last, so it is the application in front and gets the primary scene.
// Messages gets a background scene, while Notes is running too but gets none, as it has no car
// policy.
TEST_F(KSCorvidConnectTransactionTests, TheFrontCarApplicationComesOnTheCarAndTheOthersGetBackgroundScenes) {
    launch(kMessages);
    launch(kNotes);
    launch(kNavigation);
    ASSERT_NE(mainScene(kNavigation), nullptr);
    const auto controller = plugInCar();
    ASSERT_NE(controller, nullptr);
    RunLoop::advance(5);
    EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::Active);
    // Both identifiers are kept because the same two scenes are looked up again after the unplug.
    const std::string navigationOnCar = carSceneID(kNavigation);
    const std::string messagesOnCar = carSceneID(kMessages);
    EXPECT_EQ(logged("CorvidConnected: creating primaryCarScene=" + navigationOnCar), 1u);
    EXPECT_EQ(logged("CorvidConnected: creating backgroundCarScene=" + messagesOnCar), 1u);
    // A count of zero shows that the front application isn't also handled as a background one.
    EXPECT_EQ(logged("CorvidConnected: creating backgroundCarScene=" + navigationOnCar), 0u);
    EXPECT_TRUE(ignoresOcclusionForTheCar(mainScene(kNavigation)));
    EXPECT_FALSE(ignoresOcclusionForTheCar(mainScene(kMessages)));
    const auto sceneHost = WKSceneManager::sharedInstance();
    ASSERT_NE(sceneHost->sceneWithIdentifier(navigationOnCar), nullptr);
    ASSERT_NE(sceneHost->sceneWithIdentifier(messagesOnCar), nullptr);
    EXPECT_EQ(sceneHost->sceneWithIdentifier(carSceneID(kNotes)), nullptr);
    EXPECT_EQ(controller->effectiveTopDisplay(), registry->applicationWithBundleIdentifier(kNavigation));

    ASSERT_TRUE(RLSimulatedCar::unplug());
    RunLoop::advance(5);
    EXPECT_EQ(sceneHost->sceneWithIdentifier(navigationOnCar), nullptr);
    EXPECT_EQ(sceneHost->sceneWithIdentifier(messagesOnCar), nullptr);
    EXPECT_FALSE(ignoresOcclusionForTheCar(mainScene(kNavigation)));
    EXPECT_FALSE(controller->isConnected());
}

// Podcasts is launched through the music UI service and can't display on the car itself, so no car
// scene is made for it. That is why the two top displays differ: the actual one is Podcasts, the
// effective one is null.
TEST_F(KSCorvidConnectTransactionTests, AMediaApplicationInFrontLaysOutTheCarsNowPlaying) {
    launch(kPodcasts);
    const auto controller = plugInCar();
    ASSERT_NE(controller, nullptr);
    RunLoop::advance(5);
    EXPECT_EQ(logged(std::string("CorvidConnected: laying out for nowPlaying=") + kPodcasts), 1u);
    EXPECT_EQ(WKSceneManager::sharedInstance()->sceneWithIdentifier(carSceneID(kPodcasts)), nullptr);
    EXPECT_FALSE(ignoresOcclusionForTheCar(mainScene(kPodcasts)));
    EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::Active);
    EXPECT_EQ(controller->effectiveTopDisplay(), nullptr);
    EXPECT_EQ(controller->actualTopDisplay(), registry->applicationWithBundleIdentifier(kPodcasts));
    EXPECT_TRUE(controller->isShowingNowPlaying());
}

// With its manager removed, the scene still exists in the shared scene manager, and the disconnect
// has to find and destroy it there.
TEST_F(KSCorvidConnectTransactionTests, ACarSceneTheCarSceneManagerLostIsDestroyedAsAbandoned) {
    launch(kNavigation);
    const auto controller = plugInCar();
    ASSERT_NE(controller, nullptr);
    RunLoop::advance(5);
    const std::string navigationOnCar = carSceneID(kNavigation);
    ASSERT_NE(WKSceneManager::sharedInstance()->sceneWithIdentifier(navigationOnCar), nullptr);
    // The car's scene manager goes before the car does.
    KSShellServices::current().scenes().sceneManagerCoordinator()->removeManagerForDisplay(controller->dizDisplay());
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
    // Comparing pointers shows that the second request returns the same policy object and not an
    // equal new one.
    EXPECT_EQ(configuration->policyForApp(*navigation), policy);
    const auto podcasts = configuration->policyForApp(*registry->applicationWithBundleIdentifier(kPodcasts));
    ASSERT_NE(podcasts, nullptr);
    EXPECT_TRUE(podcasts->launchUsingMusicUIService());
    EXPECT_FALSE(podcasts->canDisplayOnCarScreen());
    // No policy at all is a different answer from a policy that refuses the car, so callers must
    // handle null.
    EXPECT_EQ(configuration->policyForApp(*registry->applicationWithBundleIdentifier(kNotes)), nullptr);

    // Outside a country that supports car integration nothing runs on the car.
    configuration->setGeoSupported(false);
    // Messages hasn't been asked about before in this test, so its policy is worked out under the
    // new setting.
    const auto messages = configuration->policyForApp(*registry->applicationWithBundleIdentifier(kMessages));
    ASSERT_NE(messages, nullptr);
    EXPECT_FALSE(messages->isCarSupported());
    EXPECT_FALSE(messages->canDisplayOnCarScreen());
}

} // namespace
