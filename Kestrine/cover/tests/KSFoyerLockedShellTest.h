/*
 * Boots a test shell with the cover, locks it as the lock button would and leaves screen-off mode,
 * so that derived tests start from a locked cover that is the active alert.
 */
#pragma once

#include "base/KSShellServices.h"
#include "cover/KSFoyerViewController.h"

#include "lock/KSLockScreenManager.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>

// The launched shell of a phone, locked with the cover as its lock screen
// and the screen on.
class KSFoyerLockedShellTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(true)));
        manager = KSShellServices::current().lock().lockScreenManager();
        cover = manager->foyerViewController();
        ASSERT_TRUE(cover);
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        RunLoop::advance(1);
        ASSERT_EQ(KSWorkspaceActiveAlert(), cover);
        cover->setInScreenOffMode(false);
    }

    // Declared first and so destroyed last, after the manager and cover references below are
    // released.
    KSTestShell shell;
    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSFoyerViewController> cover;
};
