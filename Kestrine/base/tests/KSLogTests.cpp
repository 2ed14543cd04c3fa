/*
 * Checks that every logger accessor in a table hands back one lasting logger that writes under the
 * expected subsystem and category. For each row the test calls the accessor twice, logs one error
 * through it, and reads the result back from the log store of the test environment. The table is
 * the contract: a renamed category or one moved to another subsystem fails at its own row.
 */
#include "base/KSLog.h"

#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(KSLogTests, EveryCategoryLogsUnderItsSubsystemAndName) {
    struct Case {
        Logger& (*accessor)();
        std::string subsystem;
        std::string category;
    };
    const std::string shell = "com.orvane.kestrine";
    // Home, Lock and Volume belong here. The string differs from the shell's in its capital K as
    // well as its suffix, so it can't be built by appending to the other.
    const std::string buttons = "com.orvane.Kestrine.buttons";
    const std::vector<Case> cases = {
        {KSLogCommon, shell, "Common"},
        {KSLogAppResize, shell, "AppResize"},
        {KSLogSceneResize, shell, "SceneResize"},
        {KSLogLockScreenHint, shell, "LockScreenHint"},
        {KSLogMotionGesture, shell, "MotionGesture"},
        {KSLogIcon, shell, "Icon"},
        {KSLogAlarm, shell, "Alarm"},
        {KSLogBanner, shell, "Banner"},
        {KSLogSound, shell, "Sound"},
        {KSLogUserSession, shell, "UserSession"},
        {KSLogStatusBarish, shell, "StatusBarish"},
        {KSLogSoftwareUpdate, shell, "SoftwareUpdate"},
        {KSLogBacklight, shell, "Backlight"},
        {KSLogAlertItems, shell, "AlertItems"},
        {KSLogAlertItemStack, shell, "AlertItemStack"},
        {KSLogAlertItemUserNotifications, shell, "AlertItemUserNotifications"},
        {KSLogLiftToWake, shell, "LiftToWake"},
        {KSLogThermal, shell, "Thermal"},
        {KSLogSystemGesture, shell, "SystemGesture"},
        {KSLogSystemGestureDetail, shell, "SystemGestureDetail"},
        {KSLogSystemGestureControlCenter, shell, "SystemGestureControlCenter"},
        {KSLogSystemGestureNotificationCenter, shell, "SystemGestureNotificationCenter"},
        {KSLogSystemGestureBannerDismiss, shell, "SystemGestureBannerDismiss"},
        {KSLogSystemGestureScrunch, shell, "SystemGestureScrunch"},
        {KSLogSystemGestureAppSwitcher, shell, "SystemGestureAppSwitcher"},
        {KSLogSystemGestureSwitchApp, shell, "SystemGestureSwitchApp"},
        {KSLogHome, buttons, "Home"},
        {KSLogLock, buttons, "Lock"},
        {KSLogVolume, buttons, "Volume"},
    };
    for (const auto& testCase : cases) {
        Logger& logger = testCase.accessor();
        // Comparing addresses, not contents, proves that the second call returns the same object.
        EXPECT_EQ(&testCase.accessor(), &logger) << "made once: " << testCase.category;
        logger.error("%{public}@ result: %d", testCase.category, 7);
        const auto records = TestEnvironment::logs().recordsInCategory(testCase.subsystem, testCase.category);
        // Asserting the count first keeps records[0] from being read when nothing was logged. A
        // failure here ends the test, so later rows go unchecked.
        ASSERT_EQ(records.size(), 1u) << testCase.category;
        EXPECT_EQ(records[0].level, LogLevel::Error);
        // For the first row this is "Common result: 7".
        EXPECT_EQ(records[0].message, testCase.category + " result: 7");
    }
}
