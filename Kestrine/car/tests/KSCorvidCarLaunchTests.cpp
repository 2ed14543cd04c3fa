#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "assistant/tests/KSAssistantTesting.h"
#include "car/KSCorvidIconController.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "icons/KSLeafIcon.h"
#include "lock/KSLockScreenManager.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

// What a tap on a car launcher icon opens, with the phone locked by the
// relock prompt or unlocked by pressing home on it.
struct CarLaunch {
    const char* bundleIdentifier;
    bool phoneLocked;
    // Maps runs on the car in a scene of its own; Music has none there and
    // plays through the car's now-playing screen.
    bool runsInACarScene;
};

std::ostream& operator<<(std::ostream& out, const CarLaunch& launch) {
    return out << launch.bundleIdentifier << (launch.phoneLocked ? " on a locked phone" : " on an unlocked phone");
}

class KSCorvidCarLaunchTests : public ::testing::TestWithParam<CarLaunch> {};

TEST_P(KSCorvidCarLaunchTests, AnApplicationOpenedOnTheCarShowsThereAndTheLockedPhoneStaysLocked) {
    const CarLaunch& launch = GetParam();
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
    // With the voice assistant on, the car's screen is not locked out.
    KSAssistantTestingInstallPlugin(true);
    shell.perform("attach car");
    RunLoop::advance(3);
    if (launch.phoneLocked) {
        // Left alone, the relock prompt locks the phone.
        RunLoop::advance(12);
    } else {
        shell.perform("press home");
        RunLoop::advance(6);
    }
    const auto lockScreen = KSLockScreenManager::sharedInstance();
    ASSERT_EQ(lockScreen->isUILocked(), launch.phoneLocked);
    const auto manager = KSCorvidScreenManager::sharedInstance();
    const auto screen = manager ? manager->currentScreenController() : nullptr;
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->iconController(), nullptr);
    const auto icon = screen->iconController()->leafIconForIdentifier(launch.bundleIdentifier);
    ASSERT_NE(icon, nullptr);

    screen->iconController()->tapIcon(icon);
    RunLoop::advance(6);
    const auto application = KSApplicationController::sharedInstance()->applicationWithBundleIdentifier(
        launch.bundleIdentifier);
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(screen->actualTopDisplay(), application) << "the car shows it";
    EXPECT_EQ(screen->isShowingNowPlaying(), !launch.runsInACarScene);
    const auto carScene = WKSceneManager::sharedInstance()->sceneWithIdentifier(application->carSceneID());
    if (launch.runsInACarScene) {
        ASSERT_NE(carScene, nullptr);
        EXPECT_TRUE(carScene->display() && carScene->display()->isCarDisplay());
        EXPECT_FALSE(carScene->settings()->isBackgrounded());
    } else {
        EXPECT_EQ(carScene, nullptr);
    }
    // The phone's own display follows the car only while it is unlocked: a
    // locked phone keeps its lock screen in front.
    EXPECT_EQ(lockScreen->isUILocked(), launch.phoneLocked);
    EXPECT_EQ(lockScreen->isLockScreenVisible(), launch.phoneLocked);
    if (!launch.phoneLocked) {
        EXPECT_EQ(KSWorkspaceFrontmostApplication(), application);
    }
}

INSTANTIATE_TEST_SUITE_P(, KSCorvidCarLaunchTests,
                         ::testing::Values(CarLaunch{"com.orvane.maps", true, true},
                                           CarLaunch{"com.orvane.Music", true, false},
                                           CarLaunch{"com.orvane.Music", false, false}));

} // namespace
