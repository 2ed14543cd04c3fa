#include "statusbar/KSAppStatusBarManager.h"
#include "statusbar/KSStatusBarStateAggregator.h"

#include "core/tests/KSLaunchTesting.h"

#include "toolkit/TKStatusBar.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

TEST(KSStatusBarAtStartUpTests, TheStatusBarSitsJustBelowItsOwnWindowLevelAfterStartUp) {
    ASSERT_NE(launchSetUpKestrinePastStartup(), nullptr);
    EXPECT_EQ(KSAppStatusBarManager::sharedInstance()->defaultWindowLevel(), TKWindowLevelStatusBar - 1.0);
    EXPECT_EQ(TKStatusBar::applicationStatusBar().windowLevel(), TKWindowLevelStatusBar - 1.0);
}

TEST(KSStatusBarAtStartUpTests, TheLockItemShowsUntilThePersonIsAuthenticated) {
    // A device with a passcode starts locked, its user yet to prove who they are.
    KSUserAuthenticationController::sharedInstance()->setPasscode("1357");
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    ASSERT_NE(launchSetUpKestrinePastStartup(), nullptr);
    const auto aggregator = KSStatusBarStateAggregator::sharedInstance();
    EXPECT_TRUE(aggregator->_statusBarData().itemIsEnabled[31]);

    turnOnScreenAndUnlock();
    EXPECT_FALSE(aggregator->_statusBarData().itemIsEnabled[31]);
}
