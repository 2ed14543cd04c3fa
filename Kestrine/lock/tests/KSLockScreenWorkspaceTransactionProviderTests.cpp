#include "lock/KSLockScreenWorkspaceTransactionProvider.h"

#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include <gtest/gtest.h>

// The workspace asks whether the interface is locked, or the lock screen dark,
// at moments when the lock screen manager may not be made yet (an application
// exiting, an alert going, an application opened early): the answer is no,
// and asking makes no manager.
TEST(KSLockScreenWorkspaceTransactionProviderTests, AskingIfMadeMakesNoLockScreenManager) {
    KSLockScreenWorkspaceTransactionProvider provider;
    ASSERT_FALSE(KSShellServices::current().lock().lockScreenManagerIfExists());

    EXPECT_FALSE(provider.isUILockedIfMade());
    EXPECT_FALSE(provider.isLockScreenInScreenOffModeIfMade());
    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManagerIfExists());
}

TEST(KSLockScreenWorkspaceTransactionProviderTests, OnceMadeTheManagersLockIsTheAnswer) {
    KSWorkspaceNoteSystemBootComplete();
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    manager->_noteStartupTransitionWillBegin();
    manager->noteStartupTransitionDidBegin();
    KSLockScreenWorkspaceTransactionProvider provider;
    ASSERT_FALSE(manager->isUILocked());
    EXPECT_FALSE(provider.isUILockedIfMade());

    provider.lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_TRUE(provider.isUILockedIfMade());
    EXPECT_TRUE(provider.isUILocked());
    EXPECT_TRUE(provider.hasAnyLockState());
}
