#include "base/KSShellServices.h"
#include "settings/KSPrototypeController.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "statusbar/KSStatusBarStateAggregator.h"

#include "testsupport/KSTestShell.h"

#include "toolkit/TKStatusBar.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

TEST(KSStatusBarAtStartUpTests, TheStatusBarLiesOverTheLockScreenThenJustBelowItsOwnWindowLevel) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withoutUnlocking()));
    EXPECT_EQ(TKStatusBar::applicationStatusBar().windowLevel(), KSPrototypeController::kLockScreenWindowLevel + 10)
        << "over the cover pages' alert window";
    shell.turnOnScreenAndUnlock();
    EXPECT_EQ(KSShellServices::current().statusBar().appStatusBarManager()->defaultWindowLevel(),
              TKWindowLevelStatusBar - 1.0);
    EXPECT_EQ(TKStatusBar::applicationStatusBar().windowLevel(), TKWindowLevelStatusBar - 1.0);
}

TEST(KSStatusBarAtStartUpTests, TheLockItemShowsUntilThePersonIsAuthenticated) {
    // A device with a passcode starts locked, its user yet to prove who they are.
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withPasscode("1357").withoutUnlocking()));
    const auto aggregator = KSShellServices::current().statusBar().statusBarStateAggregator();
    EXPECT_TRUE(aggregator->_statusBarData().itemIsEnabled[31]);

    shell.turnOnScreenAndUnlock();
    EXPECT_FALSE(aggregator->_statusBarData().itemIsEnabled[31]);
}
