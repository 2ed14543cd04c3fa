#include "lock/KSLockScreenManager.h"

#include "lock/KSLockScreenUnlockRequest.h"

#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>

TEST(KSLockScreenManagerTests, TheUIRemembersHavingBeenLocked) {
    EXPECT_EQ(KSLockScreenManager::sharedInstanceIfExists(), nullptr);
    const auto manager = KSLockScreenManager::sharedInstance();
    EXPECT_EQ(KSLockScreenManager::sharedInstanceIfExists(), manager);
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_FALSE(manager->hasUIEverBeenLocked());
    EXPECT_EQ(manager->lockScreenViewController(), nullptr);

    manager->lockUIFromSourceWithOptions(1, Value::Dictionary());
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_TRUE(manager->hasUIEverBeenLocked());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("LockUI from source: 1"));
    manager->unlockUIFromSourceWithOptions(2, Value::Dictionary());
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_TRUE(manager->hasUIEverBeenLocked());
}

TEST(KSLockScreenManagerTests, AnUnlockRequestUnlocksAndReports) {
    const auto manager = KSLockScreenManager::sharedInstance();
    manager->lockUIFromSourceWithOptions(1, Value::Dictionary());
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setName("test");
    request->setSource(23);
    request->setIntent(2);
    std::optional<bool> unlocked;
    manager->unlockWithRequestCompletion(request, [&](bool result) { unlocked = result; });
    EXPECT_EQ(unlocked, true);
    EXPECT_FALSE(manager->isUILocked());
    manager->unlockWithRequestCompletion(request, nullptr);

    const auto copy = request->copy();
    EXPECT_TRUE(copy->isEqual(*request));
    EXPECT_EQ(copy->hash(), request->hash());
    copy->setIntent(1);
    EXPECT_FALSE(copy->isEqual(*request));
    EXPECT_EQ(request->intent(), 2);
}
