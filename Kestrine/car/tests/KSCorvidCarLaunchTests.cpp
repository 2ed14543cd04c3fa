#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSAssistantRootViewController.h"
#include "assistant/KSAssistantWindow.h"
#include "assistant/tests/KSAssistantTesting.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidIconController.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "homescreen/KSFolderController.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLeafIcon.h"
#include "kestrineuiservices/KSUIPluginViewController.h"
#include "lock/KSLockScreenManager.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/LogCapture.h"
#include "foundation/FileManager.h"
#include "foundation/ResourceDirectory.h"
#include "harness/TestEnvironment.h"
#include "rearward/RWSHistory.h"
#include "roadlink/RLCarDevice.h"
#include "sillwork/SWPluginManager.h"
#include "graphics/TKColor.h"
#include "toolkit/TKLabel.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Boots the shipped phone, with the assistant's plug-in loaded from its
// bundle as the program does.
bool bootPhone(KSTestShell& shell) {
    const auto resources = ResourceDirectory::path();
    if (!resources) {
        return false;
    }
    const auto pluginFolder = FileManager::join(*resources, "PlugIns");
    SWPluginManager::mainManager()->setShellPluginFolder(pluginFolder);
    SWPluginManager::mainManager()->setPluginFolders({pluginFolder});
    if (!shell.boot(KSTestShell::Options().onDevice("phone"))) {
        return false;
    }
    KSAssistantTestingInstallPlugin(true);
    return true;
}

// Boots the phone and attaches a car (with the voice assistant on, the car's
// screen is not locked out); the relock prompt locks the phone when left
// alone, or goes at a press of home.
std::shared_ptr<KSCorvidScreenController> attachCar(KSTestShell& shell, bool lockThePhone) {
    if (!bootPhone(shell)) {
        return nullptr;
    }
    shell.perform("attach car");
    RunLoop::advance(3);
    if (lockThePhone) {
        RunLoop::advance(12);
    } else {
        shell.perform("press home");
        RunLoop::advance(6);
    }
    const auto manager = KSShellServices::current().car().corvidScreenManager();
    const auto screen = manager ? manager->currentScreenController() : nullptr;
    return screen && screen->iconController() ? screen : nullptr;
}

void tapCarIcon(const KSCorvidScreenController& screen, const std::string& bundleIdentifier) {
    const auto icon = screen.iconController()->leafIconForIdentifier(bundleIdentifier);
    ASSERT_NE(icon, nullptr) << bundleIdentifier;
    screen.iconController()->tapIcon(icon);
}

// An unlocked phone's car with the voice assistant up over its launcher:
// Messages answers on the car through it.
std::shared_ptr<KSCorvidScreenController> attachCarWithTheAssistantUp(KSTestShell& shell) {
    const auto screen = attachCar(shell, false);
    if (!screen) {
        return nullptr;
    }
    tapCarIcon(*screen, "com.orvane.messages");
    RunLoop::advance(2);
    return screen->veskaState() == 2 ? screen : nullptr;
}

// The device's assistant shows what takes the taps while it is up: the
// screen under it dimmed, and the word "Listening".
void expectListeningPanelIn(const std::shared_ptr<KSAssistantWindow>& window) {
    ASSERT_TRUE(window && !window->isHidden());
    const auto root = window->assistantRootViewController();
    const auto panel = root ? root->assistantController() : nullptr;
    ASSERT_NE(panel, nullptr);
    const auto view = panel->view();
    EXPECT_EQ(view->frame(), window->bounds());
    EXPECT_EQ(view->alpha(), 1);
    ASSERT_NE(view->backgroundColor(), nullptr);
    EXPECT_GT(view->backgroundColor()->alpha(), 0.5);
    const auto subviews = view->subviews();
    EXPECT_TRUE(std::any_of(subviews.begin(), subviews.end(), [](const auto& subview) {
        const auto label = std::dynamic_pointer_cast<TKLabel>(subview);
        return label && label->text() == "Listening";
    }));
}

class KSCorvidCarLaunchTests : public ::testing::TestWithParam<CarLaunch> {};

TEST_P(KSCorvidCarLaunchTests, AnApplicationOpenedOnTheCarShowsThereAndTheLockedPhoneStaysLocked) {
    const CarLaunch& launch = GetParam();
    KSTestShell shell;
    const auto screen = attachCar(shell, launch.phoneLocked);
    ASSERT_NE(screen, nullptr);
    const auto lockScreen = KSShellServices::current().lock().lockScreenManager();
    ASSERT_EQ(lockScreen->isUILocked(), launch.phoneLocked);

    // The car's launcher zoom finds the tapped icon's view on its page, and
    // gives the icon its image back at the end.
    const auto log = LogCapture::begin();
    tapCarIcon(*screen, launch.bundleIdentifier);
    RunLoop::advance(6);
    LogCapture::end();
    EXPECT_TRUE(log->recordsContaining("Could not find icon view").empty());
    const auto icon = screen->iconController()->leafIconForIdentifier(launch.bundleIdentifier);
    const auto iconView = screen->iconController()->currentFolderController()->viewMap()->iconViewForIcon(icon);
    ASSERT_NE(iconView, nullptr);
    EXPECT_EQ(iconView->iconImageAlpha(), 1);
    const auto application =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            launch.bundleIdentifier);
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(screen->actualTopDisplay(), application) << "the car shows it";
    EXPECT_EQ(screen->isShowingNowPlaying(), !launch.runsInACarScene);
    const auto carScene =
        WKSceneManager::sharedInstance()->sceneWithIdentifier(application->scenes().carSceneID());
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

// A launch on the phone cancels the touches that began on what goes away: on
// the car's screen too when the car may show what comes (Maps), on the
// phone's alone when it may not (Music plays through the car's now-playing).
TEST(KSCorvidCarPhoneLaunchTests, APhoneLaunchCancelsTheCarsTouchesOnlyForWhatTheCarMayShow) {
    KSTestShell shell;
    ASSERT_NE(attachCar(shell, false), nullptr);
    const auto registry = KSShellServices::current().applications().applicationController();
    for (const auto& [bundleIdentifier, everyDisplay] :
         {std::pair{"com.orvane.maps", true}, std::pair{"com.orvane.Music", false}}) {
        SCOPED_TRACE(bundleIdentifier);
        const auto history = RWSHistory::sharedInstance();
        const std::size_t all = history->recordsForRequest("cancelAllTouches").size();
        const std::size_t one = history->recordsForRequest("cancelTouches").size();
        ASSERT_TRUE(KSTestLaunch(registry->applicationWithBundleIdentifier(bundleIdentifier)));
        RunLoop::advance(6);
        EXPECT_EQ(history->recordsForRequest("cancelAllTouches").size() - all, everyDisplay ? 1U : 0U);
        EXPECT_EQ(history->recordsForRequest("cancelTouches").size() - one, everyDisplay ? 0U : 1U);
        shell.perform("press home");
        RunLoop::advance(6);
    }
}

// Messages answers on the car through the voice assistant: it comes up over
// the launcher, and the home button at the foot of the car's status bar takes
// it down again, so the launcher's icons open what they show.
TEST(KSCorvidCarAssistantLaunchTests, TheCarsHomeButtonTakesDownTheAssistantAMessagingApplicationBroughtUp) {
    KSTestShell shell;
    const auto screen = attachCarWithTheAssistantUp(shell);
    ASSERT_NE(screen, nullptr);
    expectListeningPanelIn(screen->assistantWindow());

    shell.perform("touch 22 454 --display car");
    RunLoop::advance(2);
    EXPECT_EQ(screen->veskaState(), 0);
    EXPECT_TRUE(screen->assistantWindow()->isHidden());
    EXPECT_FALSE(KSAssistantController::isAssistantVisible());

    tapCarIcon(*screen, "com.orvane.maps");
    RunLoop::advance(6);
    EXPECT_EQ(screen->actualTopDisplay(),
              KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                  "com.orvane.maps"));
}

// An application the assistant opens from the car keeps the car's screen
// borrowed for ten seconds, so the car does not take its screen back while
// the application comes up on it.
TEST(KSCorvidCarAssistantLaunchTests, AnApplicationTheCarsAssistantOpensKeepsTheCarsScreenBorrowedForTenSeconds) {
    KSTestShell shell;
    const auto screen = attachCarWithTheAssistantUp(shell);
    ASSERT_NE(screen, nullptr);
    const auto car = RLCarDevice::currentCarDevice();
    ASSERT_NE(car, nullptr);
    const auto assistant = KSShellServices::current().assistant().assistantController();
    const auto held = car->borrowCount();
    const auto logged = [](std::string_view text) { return TestEnvironment::logs().recordsContaining(text).size(); };

    ASSERT_TRUE(assistant->uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(
        assistant->pluginController(), std::string("com.orvane.maps"), std::nullopt, true));
    EXPECT_EQ(car->borrowCount(), held + 1);
    EXPECT_EQ(logged("uiPlugin launchApp: corvidScreen: borrow: "), 1u);
    RunLoop::advance(9.9);
    EXPECT_EQ(logged("launchApp: corvidScreen: borrow release: "), 0u);
    const auto before = car->borrowCount();
    RunLoop::advance(0.2);
    EXPECT_EQ(logged("launchApp: corvidScreen: borrow release: "), 1u);
    EXPECT_EQ(car->borrowCount(), before - 1);
}

// Without a car, holding home brings the assistant up on the phone.
TEST(KSCorvidCarAssistantLaunchTests, TheAssistantShowsItIsListeningOnThePhoneToo) {
    KSTestShell shell;
    ASSERT_TRUE(bootPhone(shell));
    RunLoop::advance(2);
    shell.perform("press home");
    RunLoop::advance(2);
    shell.perform("press home --duration 1.5");
    RunLoop::advance(2);
    ASSERT_TRUE(KSAssistantController::isAssistantVisible());
    expectListeningPanelIn(KSShellServices::current().assistant().assistantController()->window());
}

INSTANTIATE_TEST_SUITE_P(, KSCorvidCarLaunchTests,
                         ::testing::Values(CarLaunch{"com.orvane.maps", true, true},
                                           CarLaunch{"com.orvane.Music", true, false},
                                           CarLaunch{"com.orvane.Music", false, false}));

} // namespace
