/*
 * Gives tests a launched, unlocked shell: SetUp launches it, runs the loop for five seconds,
 * requires that no start-up transition is left and only then unlocks. A fatal assertion failing
 * there makes gtest skip the test body.
 */
#pragma once

#include "core/KSRestartManager.h"
#include "core/tests/KSLaunchTesting.h"
#include "lock/KSLockScreenManager.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>

// The shell launched and through its start-up transition, unlocked with the
// screen fully on.
class KSLaunchedShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        application = launchKestrine();
        ASSERT_NE(application, nullptr);
        RunLoop::advance(5);
        ASSERT_EQ(application->restartManager()->startupTransition(), nullptr);
        lockScreen = KSLockScreenManager::sharedInstance();
        turnOnScreenAndUnlock();
        ASSERT_FALSE(lockScreen->isUILocked());
    }

    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSLockScreenManager> lockScreen;
};
