#include "backlight/KSOrientationLockManager.h"

#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(KSOrientationLockManagerTests, OverridesLastWhileAnyReasonIsHeld) {
    const auto manager = KSOrientationLockManager::sharedInstance();
    EXPECT_FALSE(manager->lockOverrideEnabled());
    manager->setLockOverrideEnabledForReason(true, "shutdown");
    manager->setLockOverrideEnabledForReason(true, "shutdown");
    manager->setLockOverrideEnabledForReason(true, "setup");
    manager->setLockOverrideEnabledForReason(false, "never held");
    manager->setLockOverrideEnabledForReason(true, "");
    EXPECT_EQ(manager->lockOverrideReasons(), (std::set<std::string>{"setup", "shutdown"}));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        LogLevel::Error, "Refusing a rotation-lock override without a reason"));
    manager->setLockOverrideEnabledForReason(false, "shutdown");
    EXPECT_TRUE(manager->lockOverrideEnabled());
    manager->setLockOverrideEnabledForReason(false, "setup");
    EXPECT_FALSE(manager->lockOverrideEnabled());
}
