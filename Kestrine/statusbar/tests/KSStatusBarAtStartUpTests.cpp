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
    ASSERT_NE(launchSetUpKestrinePastStartup(), nullptr);
    const auto aggregator = KSStatusBarStateAggregator::sharedInstance();
    EXPECT_TRUE(aggregator->_statusBarData().itemIsEnabled[31]);

    turnOnScreenAndUnlock();
    EXPECT_FALSE(aggregator->_statusBarData().itemIsEnabled[31]);
}
