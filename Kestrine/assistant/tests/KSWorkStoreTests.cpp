#include "assistant/KSWorkStore.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the store's change notices.
class CountingObserver final : public Object, public KSWorkStoreObserver {
public:
    void workDidChange(const std::shared_ptr<KSWorkStore>& /*store*/) override { ++changes; }
    int changes = 0;
};

std::shared_ptr<KSWorkItem> itemRecording(std::vector<std::string>& ran, std::string name) {
    return std::make_shared<KSWorkItem>([&ran, name = std::move(name)] { ran.push_back(name); });
}

class KSWorkStoreTests : public ::testing::Test {
protected:
    void SetUp() override { store->addObserver(observer); }

    std::shared_ptr<KSWorkStore> store = std::make_shared<KSWorkStore>(1);
    std::shared_ptr<CountingObserver> observer = std::make_shared<CountingObserver>();
};

} // namespace

TEST_F(KSWorkStoreTests, ACapOfOneKeepsOnlyTheNewestItemAndTheLatestKeyComesFirst) {
    std::vector<std::string> ran;
    store->addWorkItemForKey(itemRecording(ran, "first"), "com.example.news");
    store->addWorkItemForKey(itemRecording(ran, "other"), "com.example.mail");
    store->addWorkItemForKey(itemRecording(ran, "second"), "com.example.news");
    EXPECT_EQ(store->keysWithWork(), (std::vector<std::string>{"com.example.news", "com.example.mail"}));

    const auto items = store->dequeueWorkForKey("com.example.news");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1u);
    items->front()->work()();
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    EXPECT_EQ(store->keysWithWork(), std::vector<std::string>{"com.example.mail"});
    RunLoop::runUntilIdle();
    EXPECT_EQ(observer->changes, 4);
}

TEST_F(KSWorkStoreTests, WithoutACapEveryItemIsKeptNewestFirst) {
    const auto uncapped = std::make_shared<KSWorkStore>(0);
    std::vector<std::string> ran;
    for (const char* name : {"a", "b", "c"}) {
        uncapped->addWorkItemForKey(itemRecording(ran, name), "key");
    }
    const auto items = uncapped->dequeueWorkForKey("key");
    ASSERT_TRUE(items);
    for (const auto& item : *items) {
        item->work()();
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(KSWorkStoreTests, DequeuingAnUnknownKeyAnswersNothingAndTellsNobody) {
    RunLoop::runUntilIdle();
    EXPECT_FALSE(store->dequeueWorkForKey("com.example.unknown"));
    EXPECT_FALSE(store->dequeueWorkForKey(""));
    RunLoop::runUntilIdle();
    EXPECT_EQ(observer->changes, 0);
    // Nothing without an item or a key.
    store->addWorkItemForKey(nullptr, "key");
    store->addWorkItemForKey(std::make_shared<KSWorkItem>([] {}), "");
    EXPECT_TRUE(store->keysWithWork().empty());
}

TEST_F(KSWorkStoreTests, OldItemsExpireAtTheNextAccessOfTheirKeyUnlessTheKeyNeverExpires) {
    store->setDefaultWorkExpirationPeriod(172800);
    store->addWorkItemForKey(std::make_shared<KSWorkItem>([] {}), "com.example.news");
    store->addWorkItemForKey(std::make_shared<KSWorkItem>([] {}), "com.example.mail");
    store->setWorkExpirationPeriodForKey(0, "com.example.mail");
    RunLoop::advance(172801);

    // The expired key stays listed until it is next touched.
    EXPECT_EQ(store->keysWithWork().size(), 2u);
    const auto expired = store->dequeueWorkForKey("com.example.news");
    ASSERT_TRUE(expired);
    EXPECT_TRUE(expired->empty());
    const auto kept = store->dequeueWorkForKey("com.example.mail");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size(), 1u);
}

TEST_F(KSWorkStoreTests, AnObserverAddedTwiceIsToldOnceAndARemovedOneNotAtAll) {
    store->addObserver(observer);
    store->addWorkItemForKey(std::make_shared<KSWorkItem>([] {}), "key");
    RunLoop::runUntilIdle();
    EXPECT_EQ(observer->changes, 1);
    store->removeObserver(observer);
    store->purgeWorkForKey("key");
    RunLoop::runUntilIdle();
    EXPECT_EQ(observer->changes, 1);
    EXPECT_TRUE(store->keysWithWork().empty());
}
