/*
 * Checks the two workspace transactions that involve the lock screen: one launches an application
 * beneath it, the other brings it back over an application. The fixture boots a workspace and
 * keeps the lock manager's own lock screen controller, which the tests raise or remove through the
 * alert manager. Some tests inspect a transaction straight after its selection, while others
 * activate it and advance the run loop to its end. Where order matters, the evidence comes from
 * the transaction's audit history, read during the run or after it.
 */
#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspaceTestApi.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "lock/KSActivateAppUnderLockScreenWorkspaceTransaction.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSDeactivationSettings.h"
#include "core/tests/KSWindowTesting.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSReturnToLockscreenWorkspaceTransaction.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWTransactionAuditHistory.h"
#include "sillwork/SWTransactionBlockObserver.h"
#include "welkin/WKSOpenApplication.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

constexpr const char* kNotes = "com.example.notes";
constexpr const char* kMaps = "com.example.maps";

// The whole text of an audit item must equal the line, so a longer item that merely contains it
// does not count. A transaction without a history answers false.
bool auditHolds(const SWTransaction& transaction, const std::string& line) {
    const auto* history = transaction.auditHistory();
    return history &&
           std::ranges::any_of(history->items(), [&](const auto& item) { return item.text == line; });
}

class KSLockScreenWorkspaceTransactionTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        // The helper also boots the shell, so the services used below exist only after this call.
        registry = KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {kNotes, kMaps});
        workspace = KSShellServices::current().workspace().mainWorkspace();
        // The tests take the lock screen down themselves, as an outside party
        // would: the lock manager follows with its lock bit, as after boot.
        KSShellServices::current().lock().lockScreenManager()->_noteStartupTransitionWillBegin();
        // This is the manager's own controller and not a fresh one. The tests compare it by
        // identity, and the transactions treat another lock screen object differently.
        lockScreen = KSShellServices::current().lock().lockScreenManager()->lockScreenViewController();
        notes = registry->applicationWithBundleIdentifier(kNotes);
    }

    // Looks for this very object among the active alerts. A different lock screen being up does
    // not make the answer true.
    bool lockScreenIsUp() const {
        const auto alerts = workspace->alertManager()->allAlerts();
        return std::ranges::find(alerts, lockScreen) != alerts.end();
    }

    // Activates the application through the workspace; answers the transaction that carried it.
    std::shared_ptr<KSWorkspaceTransaction> activate(const std::shared_ptr<KSApplication>& application) {
        // A non-fatal check is used because the fatal kind needs a function that returns void, and
        // this one returns the transaction.
        EXPECT_TRUE(KSTestLaunch(
            application, {}, [this](const std::shared_ptr<const WKSOpenApplicationError>& error) {
                results.push_back(error ? static_cast<std::int64_t>(error->code()) : 0);
            }));
        // The run loop has not moved yet, so the caller receives a transaction that is still under
        // way and can attach observers to it before the result arrives.
        return workspace->currentTransaction();
    }

    std::shared_ptr<WKScene> sceneOf(const std::string& identifier) const {
        return WKSceneManager::sharedInstance()->sceneWithIdentifier(identifier);
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSMainWorkspace> workspace;
    std::shared_ptr<KSLockScreenViewControllerBase> lockScreen;
    std::shared_ptr<KSApplication> notes;
    std::vector<std::int64_t> results;
};

} // namespace

TEST_F(KSLockScreenWorkspaceTransactionTests,
       AnApplicationLaunchedUnderTheLockScreenBringsTheLockScreenUpFirst) {
    // Another kind of lock screen being shown does not stand for this one.
    const auto otherLockScreen = std::make_shared<KSLockScreenViewControllerBase>();
    // Taking typeid through references to the polymorphic base yields the dynamic types. They must
    // differ, or the third case below would not be showing a lock screen of another kind.
    const KSAlert& other = *otherLockScreen;
    const KSAlert& ours = *lockScreen;
    ASSERT_NE(typeid(other), typeid(ours));
    // The last column says whether the launch may skip raising the lock screen. Having some lock
    // screen up is not enough: the third case shows one and still expects false, exactly like the
    // case with nothing shown.
    const struct {
        const char* shown;
        std::shared_ptr<KSAlert> alert;
        bool lockScreenAlreadyUp;
    } cases[] = {
        {"nothing", nullptr, false},
        {"this lock screen", lockScreen, true},
        {"another lock screen", otherLockScreen, false},
    };
    for (const auto& [shown, alert, lockScreenAlreadyUp] : cases) {
        SCOPED_TRACE(shown);
        // A finished round leaves the lock screen up, so the alerts are cleared before the next
        // case puts up its own.
        for (const auto& up : workspace->alertManager()->allAlerts()) {
            workspace->alertManager()->deactivate(up);
        }
        if (alert) {
            workspace->alertManager()->activate(alert);
        }
        // The fixture's vector collects results across activations. Without clearing it, the
        // second round would compare {0, 0} with {0}.
        results.clear();
        // This flag is what asks for a launch beneath the lock screen. It is set before the
        // activation because the kind of transaction is chosen there.
        notes->setFlagForActivationSetting(SWSettingFlagYes,
                                           kKSAppActivationSettingLaunchForegroundUnderLockScreen);
        const auto transaction =
            std::dynamic_pointer_cast<KSActivateAppUnderLockScreenWorkspaceTransaction>(activate(notes));
        ASSERT_NE(transaction, nullptr);
        // The lock screen stays on top: nothing animates beneath it.
        EXPECT_TRUE(transaction->transitionRequest()->applicationContext()->animationDisabled());

        // The nested alert transaction exists just when the lock screen has to be raised: it is
        // null for "this lock screen" and present for the other two cases.
        const auto& alertChange = transaction->toLockscreenAlertTransaction();
        EXPECT_EQ(alertChange != nullptr, !lockScreenAlreadyUp);
        bool laidOutBeforeTheAlertChangeEnded = false;
        if (alertChange) {
            // The outer transaction's history is examined at the moment the alert change
            // completes. Looking after the run would show that both steps happened but not that
            // the layout came first. The flag also stays false if the block is not called, so a
            // missing completion fails the check too. The observer has to be registered before the
            // run loop advances.
            alertChange->registerBlockObserver([&](SWTransactionBlockObserver& observer) {
                observer.addTransactionDidCompleteBlock([&](const std::shared_ptr<SWTransaction>&) {
                    laidOutBeforeTheAlertChangeEnded =
                        auditHolds(*transaction, "Performing layout transition now.");
                });
            });
        }
        RunLoop::advance(5);

        EXPECT_TRUE(transaction->isComplete());
        EXPECT_FALSE(transaction->isFailed());
        EXPECT_EQ(results, std::vector<std::int64_t>{0});
        EXPECT_TRUE(lockScreenIsUp());
        const auto scene = sceneOf(kNotes);
        ASSERT_NE(scene, nullptr);
        // The application counts as being in the foreground although the lock screen covers it.
        EXPECT_FALSE(scene->settings()->isBackgrounded());
        if (alertChange) {
            EXPECT_TRUE(alertChange->isComplete());
            EXPECT_TRUE(laidOutBeforeTheAlertChangeEnded);
        }
        EXPECT_EQ(workspace->currentTransaction(), nullptr);
    }
}

TEST_F(KSLockScreenWorkspaceTransactionTests,
       ALaunchFromTheBottomCornerLeavesTheForegroundScenesOutOfTheLockState) {
    for (const bool fromBottomCorner : {false, true}) {
        SCOPED_TRACE(fromBottomCorner);
        // The flag goes on the entity that is handed to the selection. The case without it runs
        // first and gives the ordinary answer to compare with.
        const auto entity = KSWorkspaceApplication::entityForApplication(notes);
        if (fromBottomCorner) {
            entity->setFlagForActivationSetting(SWSettingFlagYes,
                                                kKSAppActivationSettingFromLockScreenBottomCorner);
        }
        const auto transaction =
            KSMainWorkspaceTestApi::selectTransactionForAppActivationUnderMainScreenLockWithResult(*workspace, entity, nullptr);
        // Both cases must select the same class of transaction. The corner launch differs only in
        // the answer to the lock state question: true without the flag, false with it.
        const auto underLock =
            std::dynamic_pointer_cast<KSActivateAppUnderLockScreenWorkspaceTransaction>(transaction);
        ASSERT_NE(underLock, nullptr);
        EXPECT_EQ(underLock->transactionShouldConsiderLockStateForForegroundScenesDuringTransition(
                      underLock->layoutTransaction()),
                  !fromBottomCorner);
    }
}

TEST_F(KSLockScreenWorkspaceTransactionTests, AMissingLockScreenIsAProgrammingError) {
    const auto request = workspace->createRequestForApplicationActivationOptions(
        KSWorkspaceApplication::entityForApplication(notes), 0);
    // The request is an ordinary one for an installed application, so the null lock screen is what
    // makes the constructor throw.
    EXPECT_THROW(KSActivateAppUnderLockScreenWorkspaceTransaction(request, nullptr),
                 InternalInconsistencyException);
}

TEST_F(KSLockScreenWorkspaceTransactionTests,
       ReturningToTheLockScreenSlidesItOverTheApplicationWhileTheUIIsUnlocked) {
    // This launch sets no under-lock flag and goes to the front in the usual way. It supplies the
    // application that the lock screen will then cover and that the transaction must name as the
    // one being left.
    activate(notes);
    RunLoop::advance(5);
    ASSERT_EQ(KSWorkspaceFrontmostApplication(), notes);
    ASSERT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked());

    const auto transaction = std::dynamic_pointer_cast<KSReturnToLockscreenWorkspaceTransaction>(
        KSMainWorkspaceTestApi::selectTransactionForReturningToTheLockScreenWithResult(*workspace, nullptr));
    ASSERT_NE(transaction, nullptr);
    ASSERT_NE(transaction->fromApp(), nullptr);
    EXPECT_EQ(transaction->fromApp()->bundleIdentifier(), std::optional<std::string>(kNotes));
    // Not authenticated, leaving an application that is not the phone: it animates out in 0.4 s.
    EXPECT_TRUE(lockScreen->boolForActivationSetting(kKSAppActivationSettingAnimateOthersSuspension));
    // The duration is stored on the lock screen during selection, before the transaction has
    // started. From there it still has to reach the leaving application.
    EXPECT_EQ(
        lockScreen->objectForActivationSetting(kKSAppActivationSettingAnimationDurationForOthersSuspension),
        Value(0.4));
    // The UI is not locked yet and this is the manager's own lock screen: it animates.
    EXPECT_FALSE(transaction->transitionRequest()->applicationContext()->animationDisabled());

    // Making the transaction current begins it and passes the 0.4 on to the leaving application as
    // a deactivation setting. The check follows without advancing the run loop, so the value must
    // be there from the start of the transition.
    workspace->setCurrentTransaction(transaction);
    EXPECT_EQ(
        transaction->fromApp()->objectForDeactivationSetting(kKSDeactivationSettingAppAnimationDuration),
        Value(0.4));
    RunLoop::advance(5);
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_FALSE(transaction->isFailed());
    EXPECT_TRUE(lockScreenIsUp());
    // The lock screen slid in over the leaving application; the replay of
    // the transition that only took it away does not animate.
    const auto& items = transaction->auditHistory()->items();
    // Matching by prefix is necessary because the item's text continues after the name of the
    // animation controller.
    EXPECT_TRUE(std::ranges::any_of(items, [](const auto& item) {
        return item.text.starts_with("Animation did finish: <KSUILockscreenSlideAnimationController");
    }));
    EXPECT_TRUE(auditHolds(*transaction, "Skipping animation."));
    const auto scene = sceneOf(kNotes);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->settings()->isBackgrounded());
}

TEST_F(KSLockScreenWorkspaceTransactionTests, ReturningToTheLockScreenWhileLockedDoesNotAnimate) {
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    // The boot has to be noted as begun and then complete before the lock request. The assertion
    // after the advance makes sure that the UI really is locked, since an unlocked UI would
    // animate, as the preceding test shows.
    manager->_noteStartupTransitionWillBegin();
    KSWorkspaceNoteSystemBootComplete();
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(5);
    ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    const auto transaction = std::dynamic_pointer_cast<KSReturnToLockscreenWorkspaceTransaction>(
        KSMainWorkspaceTestApi::selectTransactionForReturningToTheLockScreenWithResult(*workspace, nullptr));
    ASSERT_NE(transaction, nullptr);
    EXPECT_TRUE(transaction->transitionRequest()->applicationContext()->animationDisabled());
    // No application was launched in this test, so there is none to leave and the pointer is null.
    EXPECT_EQ(transaction->fromApp(), nullptr);
}

TEST_F(KSLockScreenWorkspaceTransactionTests,
       TheActiveOrientationHoldsStillWhileApplicationsAreLaidOutBeneathTheLockScreen) {
    const auto application =
        KSWindowTesting::installApplicationInOrientation(TKInterfaceOrientation::Portrait);
    // The lock screen is raised before the launch, so the application is laid out beneath a lock
    // screen that is already showing.
    workspace->alertManager()->activate(lockScreen);
    notes->setFlagForActivationSetting(SWSettingFlagYes,
                                       kKSAppActivationSettingLaunchForegroundUnderLockScreen);
    const auto transaction = activate(notes);
    ASSERT_NE(transaction, nullptr);
    EXPECT_TRUE(application->orientation().hasDisableActiveInterfaceOrientationChangeAssertions());
    // The change is requested while the launch is still in flight. The new orientation is
    // reported, but the active one must remain portrait as long as the launch holds it.
    application->orientation().noteInterfaceOrientationChangedForceLogMessage(
        TKInterfaceOrientation::LandscapeLeft, false, "test");
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(), TKInterfaceOrientation::Portrait);

    RunLoop::advance(5);
    EXPECT_TRUE(transaction->isComplete());
    // The lock screen, still up, may hold the orientation as an alert; the
    // launch's own hold is gone.
    const std::string launchHold = "reason='LaunchUnderLock'";
    // Log lines accumulate, so the count is taken before the second attempt and compared after it.
    // If there were 2 matching lines before, there must be 2 afterwards: one more would mean that
    // the launch was still holding the orientation.
    const auto heldBefore = TestEnvironment::logs().recordsContaining(launchHold).size();
    application->orientation().noteInterfaceOrientationChangedForceLogMessage(
        TKInterfaceOrientation::LandscapeLeft, false, "after the launch");
    EXPECT_EQ(TestEnvironment::logs().recordsContaining(launchHold).size(), heldBefore);
}
