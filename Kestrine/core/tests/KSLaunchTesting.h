#pragma once

#include "backlight/KSBacklightController.h"
#include "base/KSDefaults.h"
#include "core/KSRestartManager.h"
#include "core/Kestrine.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "update/KSSetupManager.h"

#include "dispatch/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "welkin/WKSystemAppMain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Launches the shell as the program does, up to the end of its first run-loop turn.
inline std::shared_ptr<Kestrine> launchKestrine() {
    Kestrine::registerApplicationClass();
    RunLoop::main().stop();
    char program[] = "kestrine";
    char* arguments[] = {program, nullptr};
    EXPECT_EQ(WKSystemAppMain(1, arguments, "Kestrine", "Kestrine"), 0);
    return KSApp();
}

// Launches the shell of a device already set up, so that the start-up leads
// past setup, and runs the clock until the start-up transition is over.
inline std::shared_ptr<Kestrine> launchSetUpKestrinePastStartup() {
    UserDefaults::forDomain(std::string(KSSetupManager::kSetupApplicationBundleIdentifier))
        ->setObjectForKey(true, "SetupDone");
    auto application = launchKestrine();
    RunLoop::advance(5);
    EXPECT_TRUE(application && application->restartManager() && !application->restartManager()->startupTransition());
    return application;
}

// Turns the screen fully on and, when the launch left the device locked,
// unlocks it: the person proves who they are, so the unlock goes through.
inline void turnOnScreenAndUnlock() {
    KSBacklightController::sharedInstance()->turnOnScreenFullyWithBacklightSource(KSBacklightChangeSourceBoot);
    RunLoop::runUntilIdle();
    const auto lockScreen = KSLockScreenManager::sharedInstance();
    if (lockScreen->isUILocked()) {
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        lockScreen->unlockUIFromSourceWithOptions(2, Value());
        RunLoop::advance(1);
    }
}

// Launches a set-up shell whose lock screen is the cover, past start-up, with
// the screen on and the device unlocked.
inline std::shared_ptr<Kestrine> launchUnlockedKestrineWithTheCover() {
    KSDefaults::localDefaults()->lockScreenDefaults()->setUseFoyer(true);
    auto application = launchSetUpKestrinePastStartup();
    if (application) {
        turnOnScreenAndUnlock();
    }
    return application;
}
