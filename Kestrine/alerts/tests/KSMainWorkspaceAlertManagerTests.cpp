/*
 * Checks what the main workspace does for its alert manager: holding alert items back, giving
 * rotation defaults, asking validators, running the activation as a transaction and moving the
 * status bar. Some tests send an alert through the whole path, from the workspace functions over
 * the run loop to its dismissal. Others call the workspace's delegate directly, to look at the
 * state between two callbacks. The tablet fixture runs the rotation defaults on a device whose
 * home screen turns.
 */
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspace.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSAlertWindow.h"
#include "alerts/KSMainAlertManagerTestApi.h"
#include "alerts/KSMainWorkspaceAlertManagerDelegate.h"
#include "alerts/tests/KSAlertTesting.h"
#include "core/Kestrine.h"
#include "homescreen/KSIconListView.h"
#include "settings/KSPrototypeController.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "testsupport/KSShellTest.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

namespace {

// An alert that shows in place of the lock screen.
class KSTestLockAlert final : public KSTestAlert {
public:
    using KSTestAlert::KSTestAlert;
    // The one answer that sets it apart from a plain test alert.
    bool _isLockAlert() const override { return true; }
};

class KSMainWorkspaceAlertManagerTests : public KSShellTest {
protected:
    static std::shared_ptr<KSMainWorkspace> workspace() { return KSShellServices::current().workspace().mainWorkspace(); }
    // The workspace's side of the main alert manager.
    static KSMainWorkspaceAlertManagerDelegate& delegate() {
        // Both pointers are followed without a check, so a shell must be running and its manager
        // must already have the workspace as delegate.
        return *KSMainAlertManagerTestApi::workspaceDelegate(*workspace()->alertManager<KSMainAlertManager>());
    }
    static bool pendsFor(const std::shared_ptr<KSAlert>& alert) {
        // Holds are kept by reason, so this asks whether this alert's own reason is in force, not
        // whether alert items are held back at all.
        return KSShellServices::current().alerts().alertItemsController()->forceAlertsToPendReasons().contains(
            alert->reasonForPendingAlerts());
    }
};

} // namespace

TEST_F(KSMainWorkspaceAlertManagerTests, AlertItemsWaitWhileAFullScreenAlertShows) {
    const auto alert = std::make_shared<KSTestAlert>("Full screen");
    ASSERT_TRUE(KSWorkspaceActivateAlert(alert));
    RunLoop::advance(5);
    ASSERT_EQ(KSWorkspaceActiveAlert(), alert);
    EXPECT_TRUE(pendsFor(alert));

    alert->dismissAlert();
    RunLoop::advance(5);
    EXPECT_EQ(KSWorkspaceActiveAlert(), nullptr);
    EXPECT_FALSE(pendsFor(alert)) << "released once the alert is gone";
}

TEST_F(KSMainWorkspaceAlertManagerTests, ALockAlertComingUpDoesNotHoldAlertItemsBack) {
    const auto manager = workspace()->alertManager();
    const auto lock = std::make_shared<KSTestLockAlert>("Lock");
    // Only the first half of the will/did pair is called, which freezes the moment of activation.
    // The workspace must remember that a lock alert is coming up until the matching did-call below
    // clears it; the empty list means that no alerts lie beneath.
    delegate().alertManagerWillActivateAlertOverAlerts(manager, lock, {});
    EXPECT_TRUE(workspace()->alertManagerIsActivatingLockAlert());
    EXPECT_FALSE(pendsFor(lock));

    const auto other = std::make_shared<KSTestAlert>("Meanwhile");
    delegate().alertManagerWillActivateAlertOverAlerts(manager, other, {});
    EXPECT_FALSE(pendsFor(other)) << "nor does one that comes up meanwhile";

    delegate().alertManagerDidActivateAlertOverAlerts(manager, lock, {});
    EXPECT_FALSE(workspace()->alertManagerIsActivatingLockAlert());
}

TEST_F(KSMainWorkspaceAlertManagerTests, AlertsTurnAsTheHomeScreenDoes) {
    const auto& manager = *workspace()->alertManager();
    const bool turns = KSHomeScreenRotationStyle() != 0;
    // A null alert asks for the defaults alone. The expected answer comes from the home screen's
    // rotation style, so the test holds on devices that turn and on those that do not.
    EXPECT_EQ(delegate().alertManagerDefaultShouldAutorotateForAlert(manager, nullptr), turns);
    if (!turns) {
        EXPECT_EQ(delegate().alertManagerDefaultSupportedInterfaceOrientationsForAlert(manager, nullptr), 2u);
        EXPECT_EQ(delegate().alertManagerDefaultInterfaceOrientationForPresentationOfAlert(manager, nullptr),
                  TKInterfaceOrientation::Portrait);
    }
}

namespace {

class KSMainWorkspaceTabletAlertTests : public KSShellTest {
protected:
    // GoogleTest runs the constructor before SetUp, so the device is already chosen when SetUp
    // runs.
    KSMainWorkspaceTabletAlertTests() { options.onDevice("tablet"); }
};

} // namespace

TEST_F(KSMainWorkspaceTabletAlertTests, OnATabletAlertsTurnEveryWay) {
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    const auto manager = workspace->alertManager<KSMainAlertManager>();
    auto& delegate = *KSMainAlertManagerTestApi::workspaceDelegate(*manager);
    // Guards the premise: with a style of 0 the expectations below would not apply.
    ASSERT_NE(KSHomeScreenRotationStyle(), 0);
    EXPECT_EQ(delegate.alertManagerDefaultShouldAutorotateForAlert(*manager, nullptr), true);
    // 30 is 2 + 4 + 8 + 16: the bit expected alone where the home screen does not turn, and three
    // more.
    EXPECT_EQ(delegate.alertManagerDefaultSupportedInterfaceOrientationsForAlert(*manager, nullptr), 30u);
    EXPECT_EQ(delegate.alertManagerDefaultInterfaceOrientationForPresentationOfAlert(*manager, nullptr),
              application->orientation().activeInterfaceOrientation());
}

TEST_F(KSMainWorkspaceAlertManagerTests, AnAlertComesUpOnlyWhenItsValidatorAgrees) {
    const auto refused = std::make_shared<KSTestAlert>("Refused");
    // The activation returns true although the validator refuses, so the return value does not say
    // that the alert came up. That shows only in the active alert afterwards.
    ASSERT_TRUE(KSWorkspaceActivateAlertWithValidator(refused, [](const auto&) { return false; }));
    RunLoop::advance(5);
    EXPECT_EQ(KSWorkspaceActiveAlert(), nullptr);

    const auto agreed = std::make_shared<KSTestAlert>("Agreed");
    // Starts as true so that a validator that never ran would fail the last check instead of
    // passing it.
    bool waitsForApplications = true;
    ASSERT_TRUE(KSWorkspaceActivateAlertWithValidator(agreed, [&](const auto& request) {
        waitsForApplications = request->applicationContext()->waitsForSceneUpdates();
        return true;
    }));
    RunLoop::advance(5);
    EXPECT_EQ(KSWorkspaceActiveAlert(), agreed);
    EXPECT_FALSE(waitsForApplications) << "an alert comes up over what is there";
}

TEST_F(KSMainWorkspaceAlertManagerTests, AnAlertIsBeingActivatedWhileItsTransactionRuns) {
    EXPECT_FALSE(KSWorkspaceIsActivatingAlert());
    const auto alert = std::make_shared<KSTestAlert>("Coming up");
    ASSERT_TRUE(KSWorkspaceActivateAlert(alert));
    // Looked at before the run loop moves, since the transaction is finished once it has been
    // advanced.
    ASSERT_NE(workspace()->currentTransaction(), nullptr) << "the queue was free: its event ran at once";
    EXPECT_TRUE(KSWorkspaceIsActivatingAlert());
    RunLoop::advance(5);
    EXPECT_EQ(KSWorkspaceActiveAlert(), alert);
    EXPECT_FALSE(KSWorkspaceIsActivatingAlert());
}

TEST_F(KSMainWorkspaceAlertManagerTests, TheStatusBarLiesOverTheAlertWindowUntilTheLastOneGoes) {
    const auto statusBar = KSShellServices::current().statusBar().appStatusBarManager();
    const auto alert = std::make_shared<KSTestAlert>("Full screen");
    ASSERT_TRUE(KSWorkspaceActivateAlert(alert));
    RunLoop::advance(5);
    ASSERT_NE(workspace()->alertManager()->alertWindow(), nullptr);
    // The exact level is checked first, then that it really lies above the alert window. The
    // window must exist for that, hence the ASSERT before.
    EXPECT_EQ(statusBar->defaultWindowLevel(), KSPrototypeController::kLockScreenWindowLevel + 10);
    EXPECT_GT(statusBar->defaultWindowLevel(), workspace()->alertManager()->alertWindow()->windowLevel());

    alert->dismissAlert();
    RunLoop::advance(5);
    // The manager gives up its window with the last alert, and the status bar's level falls back
    // to one below the standard status bar level.
    ASSERT_EQ(workspace()->alertManager()->alertWindow(), nullptr);
    EXPECT_EQ(statusBar->defaultWindowLevel(), TKWindowLevelStatusBar - 1.0);
}
