/*
 * Drives alert windows from the outside: alerts are activated and deactivated on a manager for the
 * main screen, and the results are read from the window, its root controller and the alerts'
 * displays. Root controllers are also built by hand, to ask them about rotation without a manager
 * in between. The adapter tests wrap a plain view controller in an alert, and the last two follow
 * what the main screen's manager does to the status bar and the portrait lock. The shell's
 * services come from KSShellServices::current(), so a lock or layer set there is seen by other
 * users of them.
 */
#include "alerts/KSAlertWindow.h"
#include "base/KSShellServices.h"

#include "alerts/KSAlertAdapter.h"
#include "alerts/KSAlertWindowViewController.h"
#include "alerts/KSMainAlertManager.h"
#include "alerts/KSMainScreenAlertWindowViewController.h"
#include "alerts/tests/KSAlertTesting.h"
#include "backlight/KSBacklightControllerWorkspaceProvider.h"
#include "backlight/KSOrientationLockManager.h"
#include "statusbar/KSAppStatusBarManager.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The delegate stays reachable from the tests because it is a test double whose answers they
// change in the middle of a run.
class KSAlertWindowTests : public ::testing::Test {
protected:
    void SetUp() override {
        delegate = std::make_shared<KSTestAlertManagerDelegate>();
        manager = KSAlertManager::withScreenDelegate(TKScreen::mainScreen(), delegate);
    }

    std::shared_ptr<KSTestAlertManagerDelegate> delegate;
    std::shared_ptr<KSAlertManager> manager;
};

} // namespace

// Both alerts stay in the window because the lower one allows stacking; without that there would
// be no child display to slide a view beneath.
TEST_F(KSAlertWindowTests, AnObscuredViewLiesJustBelowAChildAlertElseOnTop) {
    const auto below = std::make_shared<KSTestAlert>("below");
    below->allowsStacking = true;
    const auto top = std::make_shared<KSTestAlert>("top");
    manager->activate(below);
    manager->activate(top);
    const auto window = manager->alertWindow();
    const auto content = window->alertWindowController()->view();

    // The content holds the displays of "below" and "top" at this point. The new view goes in at
    // index 0, which pushes the display of "below" to index 1 and makes three subviews.
    const auto underBelow = std::make_shared<TKView>(Rect::make(0, 0, 1, 1));
    window->addViewToBeObscuredByAlert(underBelow, below);
    const auto subviews = content->subviews();
    // Fatal on purpose: the next two checks index into the list.
    ASSERT_EQ(subviews.size(), 3U);
    EXPECT_EQ(subviews[0], underBelow);
    EXPECT_EQ(subviews[1], below->display());

    const auto loose = std::make_shared<TKView>(Rect::make(0, 0, 1, 1));
    // This alert was never activated, so its display is no child of the content and there is
    // nothing to lie beneath. The view then goes on top of everything.
    window->addViewToBeObscuredByAlert(loose, std::make_shared<KSTestAlert>("stranger"));
    EXPECT_EQ(content->subviews().back(), loose);
    // The content has four subviews by now, two displays and two plain views, yet the count is 1:
    // obscured views do not add to it.
    EXPECT_EQ(window->stackedDisplayCount(), 1U);
}

TEST_F(KSAlertWindowTests, NoAnimateShowsTheAlertWithoutAnimatingIn) {
    for (const bool noAnimate : {false, true}) {
        const auto alert = std::make_shared<KSTestAlert>("A");
        if (noAnimate) {
            // Set before the activation, since the display checked below comes out of that
            // activation.
            alert->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingNoAnimate);
        }
        manager->activate(alert);
        EXPECT_EQ(alert->display()->shouldAnimateIn(), !noAnimate);
        // Empties the manager, so that the second pass also starts without an active alert.
        manager->deactivateAll();
    }
}

TEST_F(KSAlertWindowTests, AnAlertWithoutADisplayViewIsReportedShownButStaysOutOfTheWindow) {
    const auto alert = std::make_shared<KSTestAlert>("A");
    // Makes the alert give no display view, which the window must bear without adding a subview.
    alert->makesDisplay = false;
    manager->activate(alert);
    EXPECT_EQ(manager->activeAlert(), alert);
    // The window is made and shown even though it has nothing to draw.
    EXPECT_FALSE(manager->alertWindow()->isHidden());
    EXPECT_TRUE(manager->alertWindow()->alertWindowController()->view()->subviews().empty());
    EXPECT_TRUE(manager->deactivate(alert));
    // The manager gives up its window with the last alert, so alertWindow() may be null and is
    // only to be followed while an alert is active.
    EXPECT_EQ(manager->alertWindow(), nullptr);
}

TEST_F(KSAlertWindowTests, AnAlertWindowNeedsAScreenAndARoot) {
    const auto root = std::make_shared<KSAlertWindowViewController>(TKScreen::mainScreen());
    // Each call leaves out one required argument and keeps the other valid, so the exception can
    // be laid to that one. The null scene passed in all of these calls is allowed, as the
    // successful one below shows.
    EXPECT_THROW(KSAlertWindow::withScreenRootViewControllerDebugNameScene(nullptr, root, "A", nullptr),
                 InternalInconsistencyException);
    EXPECT_THROW(KSAlertWindow::withScreenRootViewControllerDebugNameScene(TKScreen::mainScreen(), nullptr,
                                                                           "A", nullptr),
                 InternalInconsistencyException);
    EXPECT_THROW(std::make_shared<KSAlertWindowViewController>(nullptr), InternalInconsistencyException);
    const auto window =
        KSAlertWindow::withScreenRootViewControllerDebugNameScene(TKScreen::mainScreen(), root, "A", nullptr);
    EXPECT_EQ(window->windowLevel(), KSAlertWindow::kWindowLevel);
    EXPECT_EQ(window->alertWindowController(), root);
    // Without a window delegate, and without an active alert, the defaults: no rotation, portrait.
    EXPECT_FALSE(root->shouldAutorotate());
    EXPECT_EQ(root->supportedInterfaceOrientations(), TKInterfaceOrientationMaskPortrait);
}

TEST_F(KSAlertWindowTests, TheMainScreenRootDoesNotAutorotateWhileRotationIsLocked) {
    const auto backlight = std::make_shared<KSBacklightControllerWorkspaceProvider>(KSShellServices::current());
    const auto root = std::make_shared<KSMainScreenAlertWindowViewController>(TKScreen::mainScreen(), backlight);
    const auto alert = std::make_shared<KSTestAlert>("A");
    // Set directly on the root, which therefore needs no manager or window to know its alert.
    root->setActiveAlert(alert);
    delegate->supportedOrientations = TKInterfaceOrientationMaskAll;
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(true, "test");
    EXPECT_FALSE(root->shouldAutorotate());
    // The rotation lock bears on turning only: the same root still lets its alert animate in while
    // the lock is held.
    EXPECT_TRUE(root->alertWindowCanAnimateInAlert(*KSAlertWindow::withScreenRootViewControllerDebugNameScene(
                                                       TKScreen::mainScreen(), root, "A", nullptr),
                                                   alert));
}

// A root whose workspace's backlight has gone holds nothing back: an alert
// that turns, turns, whatever the orientation lock.
TEST_F(KSAlertWindowTests, TheMainScreenRootWithoutItsBacklightLetsTheAlertTurn) {
    // Agrees to turn every time, so a refusal by the root has to come from the root's own
    // conditions.
    struct TurningAlert : KSTestAlert {
        using KSTestAlert::KSTestAlert;
        bool shouldAutorotate() const override { return true; }
    };
    // Not const, because the test drops this reference later. The root must not keep the provider
    // alive itself, or the reset would change nothing and the lock would go on holding the alert.
    auto backlight = std::make_shared<KSBacklightControllerWorkspaceProvider>(KSShellServices::current());
    const auto root = std::make_shared<KSMainScreenAlertWindowViewController>(TKScreen::mainScreen(), backlight);
    root->setActiveAlert(std::make_shared<TurningAlert>("A"));
    // The starting point: with the backlight present and no lock, the alert's own answer passes
    // through.
    EXPECT_TRUE(root->shouldAutorotate());
    const auto lock = KSShellServices::current().backlight().orientationLockManager();
    lock->setLockOverrideEnabledForReason(true, "test");
    EXPECT_FALSE(root->shouldAutorotate());
    backlight.reset();
    // The lock is still held here; what changed since the refusal is that the provider is gone.
    EXPECT_TRUE(root->shouldAutorotate());
    // Released under the reason it was taken for, as the lock manager belongs to the shell and not
    // to this test.
    lock->setLockOverrideEnabledForReason(false, "test");
}

TEST(KSAlertAdapterTests, TheWrappedControllerBecomesTheChildOfTheAlertsView) {
    const auto wrapped = std::make_shared<TKViewController>();
    const auto adapter = std::make_shared<KSAlertAdapter>(wrapped);
    EXPECT_EQ(adapter->effectiveViewController(), wrapped);
    EXPECT_EQ(adapter->supportedInterfaceOrientations(), wrapped->supportedInterfaceOrientations());
    // The display comes from the adapter's own factory method, which gives the kind of view that
    // setDisplay accepts from an adapter.
    adapter->setDisplay(adapter->alertDisplayViewWithSize({20, 30}));
    const auto view = adapter->view();
    EXPECT_EQ(view, adapter->display());
    EXPECT_EQ(wrapped->parentViewController(), adapter);
    EXPECT_EQ(wrapped->view()->superview(), view);
    // The wrapped view fills the display, which was asked for at 20 by 30.
    EXPECT_EQ(wrapped->view()->frame(), view->bounds());
}

TEST(KSAlertAdapterTests, AnAdapterAndItsViewTakeOnlyTheirOwnKind) {
    EXPECT_THROW(std::make_shared<KSAlertAdapter>(nullptr), InternalInconsistencyException);
    const auto adapter = std::make_shared<KSAlertAdapter>(std::make_shared<TKViewController>());
    // An ordinary alert view is refused by the adapter, and in the same way the adapter's view
    // below refuses an ordinary alert. The pairing is checked from both sides.
    EXPECT_THROW(adapter->setDisplay(std::make_shared<KSAlertView>(Rect::make(0, 0, 1, 1))),
                 InternalInconsistencyException);
    const auto adapterView = std::make_shared<KSAlertViewAdapter>(Rect::make(0, 0, 1, 1));
    EXPECT_THROW(adapterView->setAlert(std::make_shared<KSAlert>()), InternalInconsistencyException);
}

TEST(KSMainAlertManagerTests, TheStatusBarsAlertLayerIsActiveWhileAlertsAreShown) {
    const auto delegate = std::make_shared<KSTestAlertManagerDelegate>();
    const auto manager =
        KSAlertManager::withScreenDelegate<KSMainAlertManager>(TKScreen::mainScreen(), delegate);
    const auto statusBar = KSShellServices::current().statusBar().appStatusBarManager();
    const auto alert = std::make_shared<KSTestAlert>("A");
    manager->activate(alert);
    EXPECT_EQ(statusBar->topmostActiveLayoutLayer(), KSMainAlertManager::kAlertStatusBarLayoutLayer);
    // Dismissing the only alert (the manager's delegate keeps it) removes the layer.
    delegate->deactivatesDismissedAlert = false;
    // The layer goes on dismissal and does not wait for deactivation, since the delegate leaves
    // the alert with the manager.
    alert->dismissAlert();
    EXPECT_NE(statusBar->topmostActiveLayoutLayer(), KSMainAlertManager::kAlertStatusBarLayoutLayer);
    // A new alert brings the layer back after the earlier removal.
    manager->activate(std::make_shared<KSTestAlert>("B"));
    EXPECT_EQ(statusBar->topmostActiveLayoutLayer(), KSMainAlertManager::kAlertStatusBarLayoutLayer);
    manager->deactivateAll();
    EXPECT_NE(statusBar->topmostActiveLayoutLayer(), KSMainAlertManager::kAlertStatusBarLayoutLayer);
}

TEST(KSMainAlertManagerTests, PortraitOnlyAlertsHoldThePortraitLockUntilTheLastOfThemLeaves) {
    const auto delegate = std::make_shared<KSTestAlertManagerDelegate>();
    // Lets the delegate allow every orientation, so that a portrait lock can only stem from the
    // alerts.
    delegate->supportedOrientations = TKInterfaceOrientationMaskAll;
    const auto manager =
        KSAlertManager::withScreenDelegate<KSMainAlertManager>(TKScreen::mainScreen(), delegate);
    const auto rotating = std::make_shared<KSTestAlert>("rotating");
    // Allows stacking so that it stays active under the portrait alerts and is still there once
    // they have left.
    rotating->allowsStacking = true;
    manager->activate(rotating);
    EXPECT_FALSE(manager->isPortraitOrientationLocked());
    const auto first = std::make_shared<KSTestAlert>("first");
    const auto second = std::make_shared<KSTestAlert>("second");
    for (const auto& portrait : {first, second}) {
        portrait->orientations = TKInterfaceOrientationMaskPortrait;
        portrait->allowsStacking = true;
        manager->activate(portrait);
        // Holds after the first portrait alert and again after the second, which must not upset a
        // lock already taken.
        EXPECT_TRUE(manager->isPortraitOrientationLocked());
    }
    ASSERT_TRUE(manager->deactivate(second));
    EXPECT_TRUE(manager->isPortraitOrientationLocked()) << "the first still needs it";
    ASSERT_TRUE(manager->deactivate(first));
    // The rotating alert is still active, so the lock ends with the last portrait-only alert and
    // not with the last alert.
    EXPECT_FALSE(manager->isPortraitOrientationLocked());
    manager->deactivateAll();
}
