#include "animations/KSScreenFadeAnimationController.h"
#include "dispatch/RunLoop.h"
#include "lock/KSLockScreenManager.h"
#include "testsupport/KSTestShell.h"

#include <gtest/gtest.h>

namespace {

// Ends a call in the unlocked shell, with the screen on; answers whether the
// device locked at once, and checks it is locked in the end either way.
bool lockedAtOnceAfterCallEnded(bool forLockPress) {
    KSTestShell shell;
    EXPECT_TRUE(shell.boot(KSTestShell::Options().withCover(true)));
    const auto application = shell.application();
    if (!application)
        return false;
    const auto lockManager = KSLockScreenManager::sharedInstance();
    EXPECT_FALSE(lockManager->isUILocked());
    application->lockAfterCallDidEndForLockPress(forLockPress);
    RunLoop::runUntilIdle();
    const bool lockedAtOnce = lockManager->isUILocked();
    EXPECT_EQ(KSScreenFadeAnimationController::sharedInstance()->isFadeOutAnimationInProgress(),
              !lockedAtOnce);
    RunLoop::advance(3);
    EXPECT_TRUE(lockManager->isUILocked());
    return lockedAtOnce;
}

} // namespace

TEST(KestrineLockAfterCallTests, ALockPressThatEndedTheCallFadesTheScreenOutBeforeTheLock) {
    EXPECT_FALSE(lockedAtOnceAfterCallEnded(true));
}

TEST(KestrineLockAfterCallTests, ACallThatEndedOtherwiseLocksAtOnce) {
    EXPECT_TRUE(lockedAtOnceAfterCallEnded(false));
}
