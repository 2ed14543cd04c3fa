/*
 * Drives the home screen's controller through its window, its icon content, home button presses
 * and icon taps, and reads the results from its state, the application's activation settings and
 * the log. The fixture brings the workspace up as far as the start-up transition but does not
 * report that boot is complete, so the workspace still counts as busy. Tests that need an idle
 * workspace report it themselves, and two others rely on its absence. Switcher requests take
 * effect over time, so the run loop is advanced between a press and the check of its outcome.
 */
#include "core/KSUIController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconController.h"
#include "icons/KSLeafIcon.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "telephony/KSInCallAlertManager.h"
#include "workspace/KSActivationSettings.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspacePowerFunctions.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class KSUIControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is installed before the workspace starts, and the controllers are fetched
        // after the start-up transition is noted. Keep this order when adding steps.
        registry = KSWorkspaceTestingApplications::install(
            {KSWorkspaceTestingApplications::application("com.example.notes")}, false);
        KSMainWorkspace::start();
        // As when the start-up transition begins.
        KSLockScreenManager::sharedInstance()->_noteStartupTransitionWillBegin();
        iconController = KSIconController::sharedInstance();
        controller = KSUIController::sharedInstance();
        // Lets work queued during start-up finish before a test reads any state.
        RunLoop::runUntilIdle();
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSIconController> iconController;
    std::shared_ptr<KSUIController> controller;
};

} // namespace

TEST_F(KSUIControllerTests, TheHomeWindowIsKeyAndVisibleBelowNormalLevelWithTheIconContent) {
    const auto& window = controller->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_debugName(), "Kestrine");
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(window->windowLevel(), TKWindowLevelNormal - 2);
    ASSERT_FALSE(controller->contentView()->subviews().empty());
    // The icon content is the first entry in the subview list, which the assertion above makes
    // sure is not empty.
    EXPECT_EQ(controller->contentView()->subviews().front(), iconController->contentView());

    const auto& assertion = controller->statusBarAssertion();
    ASSERT_NE(assertion, nullptr);
    EXPECT_TRUE(assertion->isValid());
    EXPECT_FALSE(assertion->statusBarHidden());
    EXPECT_EQ(assertion->level(), 0);
    EXPECT_EQ(assertion->reason(), "KSHomeScreenStatusBar");
}

// Traces the count for "a": two begins make 2, an end for an unknown reason leaves it at 2, the
// next end makes 1 and the content stays, and the last makes 0 and the content is torn down again.
TEST_F(KSUIControllerTests, ContentReasonsAreCountedAndRestoreOnlyWhatWasTornDown) {
    controller->tearDownIconListAndBar();
    ASSERT_TRUE(controller->_isIconListAndBarTornDown());

    controller->beginRequiringContentForReason("a");
    controller->beginRequiringContentForReason("a");
    EXPECT_FALSE(controller->_isIconListAndBarTornDown());
    // The second begin found the content already restored, yet the answer is still true: it is
    // recorded at the first begin and not refreshed by later ones.
    EXPECT_TRUE(controller->wasTornDownWhenBeganRequiring());

    // An end without a begin is tolerated and does not use up a begin held under another reason.
    controller->endRequiringContentForReason("never begun");
    controller->endRequiringContentForReason("a");
    EXPECT_FALSE(controller->_isIconListAndBarTornDown()) << "one begin is still held";
    controller->endRequiringContentForReason("a");
    EXPECT_TRUE(controller->_isIconListAndBarTornDown()) << "torn down again after the last end";

    // The round for "a" ended torn down, so the content is brought back to let "b" begin from the
    // opposite state.
    controller->restoreContent();
    controller->beginRequiringContentForReason("b");
    EXPECT_FALSE(controller->wasTornDownWhenBeganRequiring());
    controller->endRequiringContentForReason("b");
    EXPECT_FALSE(controller->_isIconListAndBarTornDown()) << "present at the first begin, so left present";

    // An empty reason is a caller's error and throws instead of being counted.
    EXPECT_THROW(controller->beginRequiringContentForReason(""), InternalInconsistencyException);
}

TEST_F(KSUIControllerTests, RestoringUnderALockedUILocksAgainAndLeavesTheContentTornDown) {
    const auto lockManager = KSLockScreenManager::sharedInstance();
    // Locks with source 1, so that the source 6 expected in the log below can be told apart from
    // this call.
    lockManager->lockUIFromSourceWithOptions(1, Value{{"KSUILockOptionsForceLockKey", true}});
    ASSERT_TRUE(lockManager->isUILocked());
    controller->tearDownIconListAndBar();
    auto& logs = TestEnvironment::logs();

    controller->restoreContent();

    EXPECT_TRUE(controller->_isIconListAndBarTornDown());
    // Source 6 comes from the restore itself: on finding the UI locked it asks for the lock again
    // and does not put the icons back.
    EXPECT_TRUE(logs.containsMessage("LockUI from source: UNKNOWN (6)"));
}

TEST_F(KSUIControllerTests, ASinglePressOnTheIdleHomeScreenReachesTheIconsAndNothingTakesItBeforeBoot) {
    auto& logs = TestEnvironment::logs();
    EXPECT_FALSE(controller->handleHomeButtonSinglePressUp()) << "before boot the workspace is never idle";
    // The refused press returns before any result is logged, so the message expected further down
    // must come from the second press.
    EXPECT_TRUE(logs.recordsContaining(" result: ").empty());

    KSWorkspaceNoteSystemBootComplete();
    EXPECT_TRUE(controller->handleHomeButtonSinglePressUp());
    // The handling mark is cleared again by the time the call returns.
    EXPECT_FALSE(controller->isHandlingHomeButtonPress());
    EXPECT_TRUE(logs.containsMessage("handleHomeButtonSinglePressUp result: icon controller handled it"));
}

TEST_F(KSUIControllerTests, ADoublePressTogglesTheSwitcherAndASinglePressDismissesIt) {
    // Without a showing switcher the dismissal reports false, which tells the caller that the
    // press is still unhandled.
    EXPECT_FALSE(controller->dismissAppSwitcherForHomeButtonPress()) << "nothing to dismiss";

    // The switcher comes up only on an unlocked device.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    KSLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(2, Value());
    RunLoop::advance(1);
    // Each request runs as a workspace transition with its animation.
    EXPECT_TRUE(controller->handleHomeButtonDoublePressDown());
    // The press is accepted at once, but the switcher's state is read after the transition has had
    // time to run.
    RunLoop::advance(1);
    EXPECT_TRUE(controller->isAppSwitcherShowing());
    EXPECT_TRUE(controller->handleHomeButtonDoublePressDown());
    RunLoop::advance(1);
    EXPECT_FALSE(controller->isAppSwitcherShowing()) << "a double press also hides a showing switcher";

    // The previous double press hid the switcher, so it has to come up once more for the dismissal
    // to have something to act on.
    controller->handleHomeButtonDoublePressDown();
    RunLoop::advance(1);
    EXPECT_TRUE(controller->dismissAppSwitcherForHomeButtonPress());
    RunLoop::advance(1);
    EXPECT_FALSE(KSMainSwitcherViewController::sharedInstance()->isVisible());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "dismissAppSwitcherForHomeButtonPress result: dismissing app switcher"));
}

TEST_F(KSUIControllerTests, AnIconTapOnTheHomePageBecomesAnActivationWithWhereItCameFrom) {
    KSWorkspaceNoteSystemBootComplete();
    const auto application = registry->applicationWithBundleIdentifier("com.example.notes");
    ASSERT_NE(application, nullptr);
    const auto icon = std::make_shared<KSLeafIcon>("com.example.notes", "com.example.notes");
    auto& logs = TestEnvironment::logs();

    // The location decides which origin setting is written: HomeScreen sets the home screen one
    // and leaves the other origin unset.
    controller->activateApplicationFromIconLocation(application, *icon, KSIconLocation::HomeScreen);

    EXPECT_FALSE(logs.recordsContaining("ActivateApplication = com.example.notes").empty());
    EXPECT_TRUE(application->boolForActivationSetting(kKSAppActivationSettingFromHomeScreen));
    EXPECT_FALSE(application->boolForActivationSetting(kKSAppActivationSettingFromCorvid));
}

// Boot is not reported here, which keeps the workspace busy and makes the tap come to nothing.
TEST_F(KSUIControllerTests, AnIconTapWhileTheWorkspaceIsBusyIsDroppedWithItsSettings) {
    const auto application = registry->applicationWithBundleIdentifier("com.example.notes");
    ASSERT_NE(application, nullptr);
    // Set before the tap to show that dropping it also clears settings the application already
    // carried, not just those the tap would add. Left in place, they would affect the next
    // activation.
    application->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingNoAnimate);
    const auto icon = std::make_shared<KSLeafIcon>("com.example.notes", "com.example.notes");

    controller->activateApplicationFromIconLocation(application, *icon, KSIconLocation::HomeScreen);

    EXPECT_FALSE(application->boolForActivationSetting(kKSAppActivationSettingNoAnimate));
    EXPECT_FALSE(application->boolForActivationSetting(kKSAppActivationSettingFromHomeScreen));
}

TEST_F(KSUIControllerTests, APressThatEndsACallForTheLockButtonGoesNowhereElse) {
    KSWorkspaceNoteSystemBootComplete();
    KSInCallAlertManager::sharedInstance()->setEndingCallForLockButtonPress(true);
    auto& logs = TestEnvironment::logs();

    // True means the press was taken. The two log checks then show where it stopped: at the step
    // that suspends displays, before the icons could get it. Boot is complete, so a busy workspace
    // is not the reason.
    EXPECT_TRUE(controller->handleHomeButtonSinglePressUp());
    EXPECT_TRUE(logs.containsMessage("_handleButtonEventToSuspendDisplays:displayWasSuspendedOut: result: ignoring "
                                     "because ending call for lock button press"));
    EXPECT_TRUE(logs.recordsContaining("icon controller handled it").empty());
}
