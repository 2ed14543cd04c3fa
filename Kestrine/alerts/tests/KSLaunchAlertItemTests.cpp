#include "alerts/KSLaunchAlertItem.h"

#include "alerts/KSAlertItemsController.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "core/KSUIController.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUINotificationNames.h"

#include <gtest/gtest.h>

#include <memory>

TEST(KSLaunchAlertItemTests, TheAlertGoesAwayWhenItsApplicationLeavesTheForeground) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options()));
    RunLoop::advance(1.1);
    const auto applications = KSApplicationController::sharedInstance();
    const auto maps = applications->applicationWithBundleIdentifier("com.orvane.maps");
    const auto clock = applications->applicationWithBundleIdentifier("com.orvane.clock");
    ASSERT_TRUE(maps && clock);
    KSUIController::sharedInstance()->activateApplication(maps);
    RunLoop::advance(10);
    ASSERT_EQ(KSWorkspaceFrontmostApplication(), maps);

    const auto controller = KSAlertItemsController::sharedInstance();
    const auto inCall = std::make_shared<KSLaunchAlertItem>(2, true, false, maps->bundleIdentifier());
    inCall->setAssociatedWithDisplay(maps);
    EXPECT_EQ(inCall->associatedDisplay(), maps);
    EXPECT_TRUE(inCall->allowInCar()) << "a launch during a call may show on a car display";
    controller->activateAlertItem(inCall);
    RunLoop::advance(1);
    ASSERT_TRUE(controller->hasAlertOfClass<KSLaunchAlertItem>());

    // Another application leaving changes nothing; its own leaving takes the alert away.
    NotificationCenter::defaultCenter()->post(std::string(KSDisplayDidDeactivateNotification), clock);
    EXPECT_TRUE(controller->hasAlertOfClass<KSLaunchAlertItem>());
    KSWorkspaceReturnHomeIfApplicationIsForeground(maps);
    RunLoop::advance(10);
    EXPECT_FALSE(controller->hasAlertOfClass<KSLaunchAlertItem>());
    EXPECT_EQ(inCall->associatedDisplay(), nullptr);
    EXPECT_FALSE(std::make_shared<KSLaunchAlertItem>(1, true, false, std::nullopt)->allowInCar());
}
