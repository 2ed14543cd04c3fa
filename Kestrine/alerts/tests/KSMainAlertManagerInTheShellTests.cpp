#include "alerts/KSMainAlertManager.h"
#include "alerts/tests/KSAlertTesting.h"
#include "controlcenter/KSControlCenterController.h"
#include "hardware/KSIgnoredForAutorotationSecureWindow.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

// An alert that comes up over the open control centre asks to show the
// panel's content beneath it. The test device gives the panel's window no
// scene of its own to show a second time: the alert comes up without it and
// the panel keeps taking touches.
TEST(KSMainAlertManagerInTheShellTests, AnAlertOverTheControlCenterAsksToHostThePanel) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto manager = std::dynamic_pointer_cast<KSMainAlertManager>(KSMainWorkspace::sharedInstance()->alertManager());
    ASSERT_NE(manager, nullptr);
    const auto controlCenter = KSControlCenterController::sharedInstance();
    controlCenter->presentAnimated(false);
    RunLoop::advance(1);
    ASSERT_TRUE(controlCenter->isVisible());
    const auto panelWindow = controlCenter->_controlCenterWindow();
    ASSERT_NE(panelWindow, nullptr);

    TestEnvironment::logs().clear();
    const auto alert = std::make_shared<KSTestAlert>("alert");
    manager->activate(alert);
    RunLoop::advance(0.5);
    EXPECT_EQ(manager->activeAlert(), alert);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("for HideCCForKSAlert: it has no live scene").size(), 1u);
    EXPECT_TRUE(manager->hostedAccessoryWrappersForAlert(alert).empty());
    EXPECT_TRUE(panelWindow->isUserInteractionEnabled());

    controlCenter->dismissAnimated(false);
    RunLoop::advance(1);
    EXPECT_EQ(manager->activeAlert(), alert) << "the alert stays";
    manager->deactivate(alert);
}
