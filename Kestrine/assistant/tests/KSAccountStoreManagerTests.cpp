#include "assistant/KSAccountStoreManager.h"

#include "accounts/AccountStore.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

TEST(KSAccountStoreManagerTests, TheAccountIsReadAtOnceAndEveryStoreChangeIsAnnounced) {
    AccountStore().savePrimaryOrvaneAccount(std::make_shared<Account>("A1", "someone", false));
    int posts = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSAccountStoreManagerPrimaryOrvaneAccountDidChangeNotification), nullptr, nullptr,
        [&posts](const Notification&) { ++posts; });
    const auto manager = KSAccountStoreManager::make();
    ASSERT_NE(manager->primaryOrvaneAccount(), nullptr);
    EXPECT_EQ(manager->primaryOrvaneAccount()->identifier(), "A1");
    RunLoop::runUntilIdle();
    EXPECT_EQ(posts, 0) << "making it announces nothing";

    const auto managed = std::make_shared<Account>("M1", "someone@work", true);
    manager->accountStore()->savePrimaryOrvaneAccount(managed);
    manager->accountStore()->savePrimaryOrvaneAccount(managed);
    RunLoop::runUntilIdle();
    EXPECT_EQ(posts, 2) << "each store change, changed account or not";
    ASSERT_NE(manager->primaryOrvaneAccount(), nullptr);
    EXPECT_TRUE(manager->primaryOrvaneAccount()->isManaged());
    NotificationCenter::defaultCenter()->removeObserver(token);
}

} // namespace
