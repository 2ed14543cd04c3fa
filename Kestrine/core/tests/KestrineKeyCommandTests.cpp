#include "base/KSShellServices.h"
#include "core/Kestrine.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KestrineTestApi.h"

#include "alerts/KSAlertItemsController.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSFolderTitleTextField.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSIconController.h"
#include "icons/KSFolder.h"
#include "lock/KSLockScreenManager.h"
#include "notifications/KSNotificationCenterController.h"
#include "base/KSApplicationTestingManager.h"
#include "testsupport/KSShellTest.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "homescreen/KSIconControllerTestApi.h"
#include "rearward/RWSHIDEventServer.h"
#include "rearward/RWSHIDUsage.h"
#include "toolkit/TKApplicationPerformanceTests.h"
#include "toolkit/TKHardwareKeyboard.h"
#include "toolkit/TKWindowList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr const char* kPerformanceTestPendReason = "PFT Test Underway";

// A set-up phone, unlocked on its home screen, with a keyboard attached.
class KestrineKeyCommandTests : public KSShellTest {
protected:
    KestrineKeyCommandTests() { options.device = "phone"; }
    void SetUp() override {
        KSShellTest::SetUp();
        TKHardwareKeyboard::setAttached(true);
        RunLoop::runUntilIdle();
    }
    static std::shared_ptr<KSApplication> weatherly() {
        return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.example.weatherly");
    }
    static bool pending() {
        const auto& reasons = KSShellServices::current().alerts().alertItemsController()->forceAlertsToPendReasons();
        return reasons.contains(kPerformanceTestPendReason);
    }
};

TEST_F(KestrineKeyCommandTests, TheShellOffersHomeSearchAndScreenshotShortcuts) {
    std::vector<std::string> actions;
    for (const auto& command : application->keyCommands()) {
        actions.push_back(command.action);
        EXPECT_TRUE(command.discoverabilityTitle.has_value()) << command.action;
    }
    for (const char* action : {"_handleGotoHomeScreenShortcut:", "_toggleSearch", "_handleScreenShotShortcut:"}) {
        EXPECT_NE(std::find(actions.begin(), actions.end(), action), actions.end()) << action;
    }
}

TEST_F(KestrineKeyCommandTests, CommandHGoesHomeFromAnApplicationButNotPastTheLock) {
    ASSERT_TRUE(KSTestLaunch(weatherly()));
    RunLoop::advance(10);
    ASSERT_TRUE(KSWorkspaceMainDisplayHasForegroundApplications());
    shell.perform("key h --modifiers command");
    RunLoop::advance(10);
    EXPECT_FALSE(KSWorkspaceMainDisplayHasForegroundApplications());

    ASSERT_TRUE(KSTestLaunch(weatherly()));
    RunLoop::advance(10);
    shell.perform("press lock");
    RunLoop::advance(2);
    ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    KestrineTestApi::handleGotoHomeScreenShortcut(*application);
    RunLoop::advance(10);
    EXPECT_TRUE(KSWorkspaceMainDisplayHasForegroundApplications()) << "the application stays under the lock";
}

TEST_F(KestrineKeyCommandTests, CommandHOnTheHomeScreenDismissesTheNotificationCentre) {
    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterController();
    notificationCenter->presentAnimated(false);
    RunLoop::advance(1);
    ASSERT_TRUE(notificationCenter->isVisible());
    EXPECT_EQ(application->_keyWindowForScreen(nullptr), notificationCenter->window())
        << "it lies above the home window";
    KestrineTestApi::handleGotoHomeScreenShortcut(*application);
    RunLoop::advance(2);
    EXPECT_FALSE(notificationCenter->isVisible());
    EXPECT_EQ(application->_keyWindowForScreen(nullptr), TKWindowList::sharedInstance()->keyWindow());
}

// A folder being renamed takes the keys it types, and the return key ends
// the renaming; the shell's own shortcuts are never typed.
TEST_F(KestrineKeyCommandTests, TheKeyboardTypesAFoldersNewNameButTheShortcutsStayTheShells) {
    const auto icons = KSShellServices::current().homeScreen().iconController();
    shell.perform("touch 57 240");
    RunLoop::advance(2);
    ASSERT_TRUE(icons->hasOpenFolder()) << "the Utilities folder opens";
    icons->setIsEditing(true);
    RunLoop::advance(1);
    const auto folder = icons->openFolderController();
    const auto title = folder->contentView()->titleTextField();
    ASSERT_TRUE(title->becomeFirstResponder());
    title->selectAll();

    EXPECT_EQ(shell.perform("type Tools").text(), "typed 5 characters");
    EXPECT_EQ(title->text(), "Tools");
    shell.perform("key return");
    EXPECT_FALSE(title->isEditing());
    EXPECT_EQ(folder->folder()->displayName(), "Tools");

    ASSERT_TRUE(title->becomeFirstResponder());
    shell.perform("key h --modifiers command");
    RunLoop::advance(2);
    EXPECT_EQ(title->text(), "Tools") << "command-H is no typing";
    EXPECT_FALSE(icons->hasOpenFolder()) << "it closes the folder";
}

TEST_F(KestrineKeyCommandTests, DetachingTheKeyboardEndsAHeldSeek) {
    const auto server = RWSHIDEventServer::sharedInstance();
    RWSHIDInputOptions keyboard;
    keyboard.source = kRWSHIDEventSourceKeyboard;
    ASSERT_TRUE(server->keyDown(kRWSHIDPageConsumer, kRWSHIDUsageConsumerFastForward, keyboard));
    RunLoop::advance(1);
    ASSERT_TRUE(application->hardwareEvents().isSeekingInMedia());
    TKHardwareKeyboard::setAttached(false);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(application->hardwareEvents().isSeekingInMedia());
}

TEST_F(KestrineKeyCommandTests, AlertItemsPendWhileAPerformanceTestRuns) {
    ASSERT_TRUE(application->testing().runTestOptions("FolderOpen", Value()));
    EXPECT_EQ(KSShellServices::current().base().applicationTestingManager()->currentTestName(), "FolderOpen");
    RunLoop::advance(1.1);
    ASSERT_TRUE(TKApplicationPerformanceTests::sharedInstance()->isRunningTest("FolderOpen"));
    EXPECT_TRUE(pending());
    RunLoop::advance(5);
    EXPECT_FALSE(TKApplicationPerformanceTests::sharedInstance()->isRunningTest());
    EXPECT_FALSE(pending());
    EXPECT_EQ(KSShellServices::current().base().applicationTestingManager()->currentTestName(), std::nullopt);
}

TEST_F(KestrineKeyCommandTests, AFailedTestStopsPendingAndIsNoLongerCurrent) {
    application->testing().runTestOptions("SwipeLeftToTodayView", Value());
    TKApplicationPerformanceTests::sharedInstance()->startedTest("SwipeLeftToTodayView");
    ASSERT_TRUE(pending());
    application->testing().failedTestWithResults(std::nullopt, Value());
    EXPECT_FALSE(pending());
    EXPECT_FALSE(TKApplicationPerformanceTests::sharedInstance()->isRunningTest());
    EXPECT_EQ(KSShellServices::current().base().applicationTestingManager()->currentTestName(), std::nullopt);
    EXPECT_FALSE(application->testing().runTestOptions("", Value()));
}

TEST_F(KestrineKeyCommandTests, ATestURLRunsItsTestWithItsOptions) {
    application->urlOpener().handleTestURL("test:run?name=ScrollFolder&index=1");
    RunLoop::advance(1.1);
    EXPECT_TRUE(TKApplicationPerformanceTests::sharedInstance()->isRunningTest("ScrollFolder"));
}

} // namespace
