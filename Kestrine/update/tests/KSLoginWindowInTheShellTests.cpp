#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "core/Kestrine.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSLockScreenManager.h"
#include "testsupport/KSTestShell.h"
#include "update/KSLoginAppContainerView.h"
#include "update/KSLoginAppContainerViewController.h"
#include "update/KSLoginAppSceneHoster.h"

#include "dispatch/RunLoop.h"
#include "kestrinefoundation/KSMultiUserDefaults.h"
#include "rearward/RWSEventFocusDeferralProperties.h"
#include "rearward/RWSEventFocusManager.h"
#include "welkin/WKProcess.h"
#include "welkin/WKScene.h"
#include "welkin/WKSystemApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::shared_ptr<KSLoginAppContainerViewController> loginWindow() {
    return std::dynamic_pointer_cast<KSLoginAppContainerViewController>(
        KSShellServices::current().lock().lockScreenManager()->lockScreenViewController());
}

std::shared_ptr<KSLoginAppSceneHoster> hosterOf(const KSLoginAppContainerViewController& container) {
    return std::dynamic_pointer_cast<KSLoginAppSceneHoster>(container.sceneHoster());
}

} // namespace

TEST(KSLoginWindowInTheShellTests, TheLoginWindowHostsTheLoginApplicationAndRelaunchesItWhenItEnds) {
    KSShellServices::current().base().localDefaults()->multiUserDefaults()->setForceLoginWindow(true);
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("tablet").withoutUnlocking()));
    const auto container = loginWindow();
    ASSERT_NE(container, nullptr);
    const auto hoster = hosterOf(*container);
    ASSERT_NE(hoster, nullptr);
    ASSERT_NE(hoster->loginScene(), nullptr);
    ASSERT_TRUE(hoster->loginScene()->isActive());
    EXPECT_EQ(container->loginContainerView()->contentView(), hoster->contentView());
    // The shell's hardware events go to the login application.
    const auto target = RWSEventFocusManager::sharedInstance()->deferralTargetForClient(
        std::make_shared<RWSEventFocusDeferralProperties>(WKSystemAppBundleID(), getpid(), std::string(), 0));
    EXPECT_EQ(target->clientIdentifier(), KSLoginAppSceneHoster::kLoginAppBundleIdentifier);
    const std::string first = hoster->hostedSceneIdentifier();

    shell.perform(std::string("crash ") + KSLoginAppSceneHoster::kLoginAppBundleIdentifier);
    RunLoop::runUntilIdle();
    EXPECT_EQ(container->loginContainerView()->contentView(), nullptr);
    shell.perform("advance 2");
    ASSERT_NE(hoster->loginScene(), nullptr);
    EXPECT_TRUE(hoster->loginScene()->isActive());
    EXPECT_NE(hoster->hostedSceneIdentifier(), first);
    EXPECT_EQ(container->loginContainerView()->contentView(), hoster->contentView());
    // The events follow the new process.
    const auto newTarget = RWSEventFocusManager::sharedInstance()->deferralTargetForClient(
        std::make_shared<RWSEventFocusDeferralProperties>(WKSystemAppBundleID(), getpid(), std::string(), 0));
    EXPECT_EQ(newTarget->pid(), hoster->loginScene()->hostScene()->clientProcess()->pid());
    EXPECT_NE(newTarget->pid(), target->pid());
    // The login window never unlocks.
    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
}

TEST(KSLoginWindowInTheShellTests, TheChargingViewAndTheThermalWarningHideTheContentUntilBothHaveGone) {
    KSShellServices::current().base().localDefaults()->multiUserDefaults()->setForceLoginWindow(true);
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("tablet").withoutUnlocking()));
    const auto container = loginWindow();
    ASSERT_NE(container, nullptr);
    const auto view = container->loginContainerView();
    ASSERT_NE(view->contentView(), nullptr);
    EXPECT_EQ(view->contentView()->alpha(), 1);

    shell.perform("power plugged");
    container->_updateBatteryChargingViewAnimated(false);
    shell.perform("advance 1");
    ASSERT_NE(container->batteryChargingViewController(), nullptr);
    EXPECT_NE(view->batteryChargingView(), nullptr);
    EXPECT_EQ(view->contentView()->alpha(), 0);

    KSApp()->lockOutController()->setThermallyBlocked(true);
    container->noteDeviceBlockedStatusUpdated();
    shell.perform("advance 1");
    ASSERT_NE(container->thermalWarningViewController(), nullptr);
    EXPECT_NE(view->thermalWarningView(), nullptr);

    container->_cleanupBatteryChargingViewWithAnimationDuration(0);
    shell.perform("advance 1");
    EXPECT_EQ(container->batteryChargingViewController(), nullptr);
    EXPECT_EQ(view->contentView()->alpha(), 0) << "the thermal warning still hides the content";

    KSApp()->lockOutController()->setThermallyBlocked(false);
    container->noteDeviceBlockedStatusUpdated();
    shell.perform("advance 1");
    EXPECT_EQ(container->thermalWarningViewController(), nullptr);
    EXPECT_EQ(view->thermalWarningView(), nullptr);
    EXPECT_EQ(view->contentView()->alpha(), 1);
}
