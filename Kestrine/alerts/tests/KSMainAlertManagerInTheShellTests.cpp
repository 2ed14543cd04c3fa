/*
 * Boots a whole shell in each test and drives its main alert manager against real neighbours: the
 * control centre, an icon's firm-press menu and the orientation observers. Two tests activate an
 * alert while another window is up and follow the wrappers through which the alert hosts that
 * window, including how the window loses its touches and gets them back. The third follows a
 * rotation from an alert's view to the shell's window host. Presentations and dismissals are given
 * time by advancing the run loop before their results are read.
 */
#include "alerts/KSAlertWindow.h"
#include "alerts/KSMainAlertManager.h"
#include "alerts/tests/KSAlertTesting.h"
#include "base/KSShellServices.h"
#include "controlcenter/KSControlCenterController.h"
#include "scenes/KSWindowSelfHostWrapper.h"
#include "base/KSIgnoredForAutorotationSecureWindow.h"
#include "base/KSWindowHost.h"
#include "kestrineui/KSUIActiveOrientationObserver.h"
#include "kestrineui/KSUIAppIconFirmpressController.h"
#include "kestrineui/KSUIFirmpressGestureRecognizer.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

// An alert that comes up over the open control centre shows the panel's
// content beneath it, and the panel's own window takes no touches meanwhile;
// dismissing the panel takes that content away while the alert stays.
TEST(KSMainAlertManagerInTheShellTests, AnAlertOverTheControlCenterHostsThePanelBeneathIt) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    // The cast is needed to reach the hosted wrappers, which are asked of KSMainAlertManager. A
    // manager of another type would give null, and the ASSERT below ends the test before it is
    // used.
    const auto manager = std::dynamic_pointer_cast<KSMainAlertManager>(
        KSShellServices::current().workspace().mainWorkspace()->alertManager());
    ASSERT_NE(manager, nullptr);
    const auto controlCenter = KSShellServices::current().controlCenter().controlCenterController();
    controlCenter->presentAnimated(false);
    RunLoop::advance(1);
    ASSERT_TRUE(controlCenter->isVisible());
    // Fetched while the panel is up and kept, so that the same window can be asked about touches
    // during the alert and again after the panel has gone.
    const auto panelWindow = controlCenter->_controlCenterWindow();
    ASSERT_NE(panelWindow, nullptr);

    const auto alert = std::make_shared<KSTestAlert>("alert");
    manager->activate(alert);
    RunLoop::advance(0.5);
    EXPECT_EQ(manager->activeAlert(), alert);
    const auto wrappers = manager->hostedAccessoryWrappersForAlert(alert);
    ASSERT_EQ(wrappers.size(), 1u);
    const auto& hosted = wrappers.front()->windowHostWrapper();
    EXPECT_EQ(hosted->contextHostRequester(), KSMainAlertManager::kControlCenterRequester);
    EXPECT_FALSE(wrappers.front()->canAppearUnderAlert());
    const auto hostView = hosted->contextHostView();
    ASSERT_NE(hostView, nullptr);
    // Shows that the panel's content is really in the alert window's view tree, not just wrapped.
    // The cast gives both pointers the same type for the comparison.
    EXPECT_EQ(hostView->window(), std::static_pointer_cast<TKWindow>(manager->alertWindow()));
    EXPECT_FALSE(panelWindow->isUserInteractionEnabled());

    controlCenter->dismissAnimated(false);
    RunLoop::advance(1);
    EXPECT_EQ(manager->activeAlert(), alert) << "the alert stays";
    // The manager is asked anew because `wrappers` is a copy taken before the dismissal and still
    // holds its one entry. The null superview below then shows that the view itself was detached
    // too.
    EXPECT_TRUE(manager->hostedAccessoryWrappersForAlert(alert).empty());
    EXPECT_EQ(hostView->superview(), nullptr);
    EXPECT_TRUE(panelWindow->isUserInteractionEnabled());
    manager->deactivate(alert);
}

// An icon's firm-press menu that peeks as an alert comes up is hosted beneath
// it until the alert leaves.
TEST(KSMainAlertManagerInTheShellTests, AnAlertOverAFirmPressMenuHostsItsWindowUntilTheAlertLeaves) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto manager = std::dynamic_pointer_cast<KSMainAlertManager>(
        KSShellServices::current().workspace().mainWorkspace()->alertManager());
    ASSERT_NE(manager, nullptr);
    const auto menu = std::make_shared<KSUIAppIconFirmpressController>();
    // No touch is simulated: this call alone must leave the menu with a window, as the ASSERT
    // below checks. It comes before the alert, because the menu has to be up when the alert is
    // activated.
    menu->_setupWithGestureRecognizer(std::make_shared<KSUIFirmpressGestureRecognizer>());
    const auto menuWindow = menu->window();
    ASSERT_NE(menuWindow, nullptr);

    const auto alert = std::make_shared<KSTestAlert>("alert");
    manager->activate(alert);
    RunLoop::advance(0.5);
    const auto wrappers = manager->hostedAccessoryWrappersForAlert(alert);
    ASSERT_EQ(wrappers.size(), 1u);
    EXPECT_EQ(wrappers.front()->windowHostWrapper()->contextHostRequester(),
              KSMainAlertManager::kAppIconFirmpressRequester);
    EXPECT_EQ(wrappers.front()->windowHostWrapper()->window(), menuWindow);
    EXPECT_FALSE(menuWindow->isUserInteractionEnabled());

    manager->deactivate(alert);
    RunLoop::advance(1);
    EXPECT_TRUE(manager->hostedAccessoryWrappersForAlert(alert).empty());
    EXPECT_TRUE(menuWindow->isUserInteractionEnabled());
    EXPECT_EQ(menuWindow->alpha(), 1) << "the menu draws on the screen again";
    // The menu outlives the alert here, so the test takes it down itself, without animation.
    menu->dismissAnimatedWithCompletionHandler(false, nullptr);
}

namespace {

// Keeps the target orientation of each will-change notice in order of arrival, so that a repeated
// or stray notice shows up in a comparison of the whole list. The did-change notice is ignored.
class RecordingOrientationObserver final : public KSUIActiveOrientationObserver {
public:
    std::vector<TKInterfaceOrientation> willChange;
    void activeInterfaceOrientationWillChangeToOrientation(TKInterfaceOrientation orientation) override {
        willChange.push_back(orientation);
    }
    void activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
        TKInterfaceOrientation, double, TKInterfaceOrientation) override {}
};

} // namespace

// The active alert's view turning tells the shell's orientation observers of
// the turn; a view of an alert that is not the active one tells nobody. Laying
// out for an orientation turns the mirrored displays with it.
TEST(KSMainAlertManagerInTheShellTests, TheActiveAlertsViewTurningIsHeardAndItsLayoutTurnsTheMirroredDisplays) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto manager = KSShellServices::current().workspace().mainWorkspace()->alertManager();
    const auto alert = std::make_shared<KSTestAlert>("alert");
    manager->activate(alert);
    RunLoop::advance(0.5);
    ASSERT_EQ(manager->activeAlert(), alert);
    const auto observer = std::make_shared<RecordingOrientationObserver>();
    const auto& windows = KSShellServices::current().base().windowHost();
    // Added after the alert has come up, so that no notice from its presentation can get into the
    // list.
    windows->addActiveOrientationObserver(observer);

    const auto elsewhere = std::make_shared<KSTestAlert>("elsewhere");
    // This alert is never activated but is given a display view by hand, so its silence cannot be
    // put down to a missing view.
    const auto elsewhereView = elsewhere->alertDisplayViewWithSize(Size{320, 480});
    elsewhere->setDisplay(elsewhereView);
    elsewhere->willRotateToInterfaceOrientationDuration(TKInterfaceOrientation::LandscapeRight, 0.3);
    EXPECT_TRUE(observer->willChange.empty());
    alert->willRotateToInterfaceOrientationDuration(TKInterfaceOrientation::LandscapeLeft, 0.3);
    EXPECT_EQ(observer->willChange, std::vector<TKInterfaceOrientation>{TKInterfaceOrientation::LandscapeLeft});

    alert->display()->layoutForInterfaceOrientation(TKInterfaceOrientation::LandscapeLeft);
    // The turn of the mirrored displays is read from the log, so this check depends on the exact
    // wording of that line, orientation name included.
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("'AlertView laying out in LandscapeLeft'").empty());
    windows->removeActiveOrientationObserver(observer.get());
    manager->deactivate(alert);
}
