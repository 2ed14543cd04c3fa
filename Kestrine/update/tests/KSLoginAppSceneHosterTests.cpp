#include "update/KSLoginAppSceneHoster.h"

#include "applications/KSApplication.h"
#include "testsupport/KSTestDevice.h"

#include "kestrineuiservices/KSUILoginSceneClientSettings.h"
#include "rearward/RWSEventFocusDeferralProperties.h"
#include "rearward/RWSEventFocusManager.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneClient.h"
#include "welkin/WKSystemApp.h"
#include "welkin/WKUISceneWorkspace.h"

#include "dispatch/RunLoop.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kLoginApp = KSLoginAppSceneHoster::kLoginAppBundleIdentifier;

class RecordingHosterDelegate final : public Object, public KSLoginAppSceneHosterDelegate {
public:
    std::vector<std::string> calls;

    void sceneDeactivatedWithError(const std::optional<std::string>& error) override {
        calls.push_back(error ? "deactivated with error" : "deactivated");
    }
    void sceneUpdatedIdleTimerMode(std::int64_t mode) override { calls.push_back("idle " + std::to_string(mode)); }
    void sceneUpdatedStatusBarUserName(std::optional<std::string> name) override {
        calls.push_back("name " + name.value_or("(none)"));
    }
    void sceneUpdatedRotationMode(std::int64_t mode) override { calls.push_back("rotation " + std::to_string(mode)); }
};

class KSLoginAppSceneHosterTests : public ::testing::Test {
protected:
    void SetUp() override {
        KSTestDevice::install({KSTestDevice::application(kLoginApp)}, false);
        hoster->setDelegate(delegate);
    }

    // Launches and waits for the answer.
    std::optional<bool> launch() {
        std::optional<bool> result;
        hoster->launchLoginAppWithCompletion(
            [&result](bool success, const std::optional<std::string>&) { result = success; });
        RunLoop::advance(1);
        return result;
    }

    std::shared_ptr<WKScene> hostScene() const {
        return hoster->loginScene() ? hoster->loginScene()->hostScene() : nullptr;
    }

    // Where the shell's hardware events go.
    static std::shared_ptr<const RWSEventFocusDeferralProperties> shellEventsTarget() {
        return RWSEventFocusManager::sharedInstance()->deferralTargetForClient(
            std::make_shared<RWSEventFocusDeferralProperties>(WKSystemAppBundleID(), getpid(), std::string(), 0));
    }

    const std::shared_ptr<KSLoginAppSceneHoster> hoster = std::make_shared<KSLoginAppSceneHoster>();
    const std::shared_ptr<RecordingHosterDelegate> delegate = std::make_shared<RecordingHosterDelegate>();
};

} // namespace

TEST_F(KSLoginAppSceneHosterTests, ALaunchMakesTheLoginSceneFullScreenInItsOwnWorkspace) {
    EXPECT_EQ(launch(), std::optional<bool>(true));
    const auto scene = hostScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->workspaceIdentifier(), "LoginWorkspace");
    EXPECT_EQ(hoster->loginScene()->name(), "LoginScene");
    EXPECT_EQ(scene->clientProcess()->bundleIdentifier(), kLoginApp);
    EXPECT_EQ(scene->identifier(), hoster->hostedSceneIdentifier());
    EXPECT_EQ(hoster->hostedApp()->scenes().mainSceneID(), hoster->hostedSceneIdentifier());
    EXPECT_EQ(scene->settings()->frame(), TKScreen::mainScreen()->bounds());
    EXPECT_TRUE(scene->settings()->ignoreOcclusionReasons().contains("LoginAppContainer"));
    // The login application starts with the lock screen's idle timer.
    EXPECT_EQ(KSUILoginSceneClientSettings(scene->clientSettings()).idleTimerMode(), 1);
    EXPECT_NE(hoster->contentView(), nullptr);

    // A second launch while the scene is live answers with that scene.
    const std::string identifier = hoster->hostedSceneIdentifier();
    std::optional<bool> again;
    std::optional<std::string> error = "unset";
    hoster->launchLoginAppWithCompletion([&](bool success, const std::optional<std::string>& why) {
        again = success;
        error = why;
    });
    EXPECT_EQ(again, std::optional<bool>(true));
    EXPECT_FALSE(error.has_value());
    EXPECT_EQ(hoster->hostedSceneIdentifier(), identifier);

    // One asked for while the first is still on its way up is refused.
    hoster->killLoginApp();
    hoster->launchLoginAppWithCompletion(nullptr);
    std::optional<bool> early;
    hoster->launchLoginAppWithCompletion([&](bool success, const std::optional<std::string>&) { early = success; });
    EXPECT_EQ(early, std::optional<bool>(false));
}

TEST_F(KSLoginAppSceneHosterTests, EventsGoToTheLoginApplicationOnlyWhileWantedAndItsSceneIsLive) {
    hoster->setDeferHIDEvents(true);
    EXPECT_FALSE(hoster->hidEventDeferralsInstalled());

    ASSERT_EQ(launch(), std::optional<bool>(true));
    ASSERT_TRUE(hoster->hidEventDeferralsInstalled());
    const auto target = shellEventsTarget();
    EXPECT_EQ(target->clientIdentifier(), kLoginApp);
    EXPECT_EQ(target->pid(), hostScene()->clientProcess()->pid());

    hoster->setDeferHIDEvents(false);
    EXPECT_FALSE(hoster->hidEventDeferralsInstalled());
    EXPECT_EQ(shellEventsTarget()->clientIdentifier(), WKSystemAppBundleID());
}

TEST_F(KSLoginAppSceneHosterTests, TheApplicationsWishesReachTheDelegateOnlyWhenTheyChange) {
    ASSERT_EQ(launch(), std::optional<bool>(true));
    const auto client = hostScene()->client();
    ASSERT_NE(client, nullptr);
    delegate->calls.clear();

    client->writeClientSettings(Value{{"OtherSettings", Value{{"statusBarUserNameOverride", "Ada"},
                                                              {"rotationMode", 1},
                                                              {"idleTimerMode", 1}}}});
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"name Ada", "rotation 1"}));

    delegate->calls.clear();
    client->writeClientSettings(Value{{"OtherSettings", Value{{"idleTimerMode", 0}, {"rotationMode", 1}}}});
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"idle 0"}));
}

TEST_F(KSLoginAppSceneHosterTests, TheEndOfTheSceneReachesTheDelegateAndTheNextLaunchMakesANewClient) {
    ASSERT_EQ(launch(), std::optional<bool>(true));
    const std::string first = hoster->hostedSceneIdentifier();
    delegate->calls.clear();

    std::dynamic_pointer_cast<WKApplicationProcess>(hostScene()->clientProcess())->crash();
    RunLoop::advance(1);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"deactivated with error"}));
    EXPECT_EQ(hoster->loginScene(), nullptr);
    EXPECT_EQ(hoster->cachedActivationOrientationForInitialClientSettings(), TKInterfaceOrientation::Unknown);
    EXPECT_TRUE(hoster->sceneWorkspace()->scenes().empty());

    ASSERT_EQ(launch(), std::optional<bool>(true));
    EXPECT_NE(hoster->hostedSceneIdentifier(), first);
}

TEST_F(KSLoginAppSceneHosterTests, AFailedLaunchLeavesNoSceneSoThatTheNextMayTryAgain) {
    WKProcessManager::sharedInstance()->failNextLaunchesForBundleIdentifier(1, kLoginApp);
    EXPECT_EQ(launch(), std::optional<bool>(false));
    EXPECT_EQ(hoster->loginScene(), nullptr);
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_EQ(launch(), std::optional<bool>(true));
}
