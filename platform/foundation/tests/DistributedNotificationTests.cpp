/*
 * Drives the shared notification centre through a queue that holds deliveries until a test runs
 * them, so a test can look at the state between a post and its delivery. A post queues work for
 * the observers whose name and object match, and runAll then calls them. The centre is a
 * singleton, so the registry is reset after each test to keep one test's observers from hearing
 * another's posts.
 */
#include "RecordingExecutor.h"
#include "foundation/DistributedNotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kQuit = "com.orvane.kestrine.appswitcher.quitapp";

class DistributedNotificationTests : public testing::Test {
protected:
    void TearDown() override { SingletonRegistry::resetAll(); }

    // gtest builds a new fixture for each test, so the instance is asked for again after the reset
    // that ended the test before.
    std::shared_ptr<DistributedNotificationCenter> center = DistributedNotificationCenter::sharedInstance();
    std::shared_ptr<RecordingExecutor> queue = std::make_shared<RecordingExecutor>();
};

} // namespace

TEST_F(DistributedNotificationTests, APostReachesTheObserversOfItsNameAndObjectOnTheirQueueInOrder) {
    std::vector<std::string> heard;
    // `who` is captured by value because the returned callback outlives this call, while `heard`
    // is shared by all of them. One delivery adds one entry, such as "maps:com.orvane.maps:value".
    const auto record = [&heard](const char* who) {
        return [&heard, who](const DistributedNotification& notification) {
            heard.push_back(std::string(who) + ":" + notification.object + ":" +
                            notification.userInfo["key"].asString().value_or(""));
        };
    };
    // The observer recorded as "any" hears both posts below; "maps" hears just the first, and
    // "notes" and "other" hear neither.
    center->addObserver(kQuit, "", queue, record("any"));
    center->addObserver(kQuit, "com.orvane.maps", queue, record("maps"));
    center->addObserver(kQuit, "com.orvane.notes", queue, record("notes"));
    center->addObserver("com.orvane.other", "", queue, record("other"));

    EXPECT_TRUE(center->post(kQuit, "com.orvane.maps", Value({{"key", Value("value")}})));
    EXPECT_TRUE(heard.empty()); // never on the posting thread
    queue->runAll();
    EXPECT_EQ(heard, (std::vector<std::string>{"any:com.orvane.maps:value", "maps:com.orvane.maps:value"}));

    heard.clear();
    EXPECT_TRUE(center->post(kQuit));
    queue->runAll();
    EXPECT_EQ(heard, std::vector<std::string>{"any::"});
}

TEST_F(DistributedNotificationTests, AnObserverRemovedBeforeItsDeliveryIsNotCalled) {
    int calls = 0;
    const int token = center->addObserver(kQuit, "", queue, [&calls](const DistributedNotification&) { ++calls; });
    EXPECT_GT(token, 0);
    center->post(kQuit, "com.orvane.maps");
    // The delivery is already queued here, so removal has to stop it as well as later ones. The
    // second removal fails because the token is spent.
    EXPECT_TRUE(center->removeObserver(token));
    EXPECT_FALSE(center->removeObserver(token));
    queue->runAll();
    EXPECT_EQ(calls, 0);
    center->post(kQuit, "com.orvane.maps");
    // With no observer left, a post does not even queue work.
    EXPECT_EQ(queue->pendingCount(), 0u);
}

TEST_F(DistributedNotificationTests, APostWithAnOverlongNameOrObjectIsRefused) {
    int calls = 0;
    // The two strings sit on either side of the limit: the longest length is still accepted, for
    // name and object alike, and one character more is refused.
    const std::string longest(DistributedNotificationCenter::kMaximumStringLength, 'a');
    const std::string tooLong(DistributedNotificationCenter::kMaximumStringLength + 1, 'a');
    center->addObserver(longest, "", queue, [&calls](const DistributedNotification&) { ++calls; });
    center->addObserver(kQuit, "", queue, [&calls](const DistributedNotification&) { ++calls; });

    EXPECT_FALSE(center->post(tooLong));
    EXPECT_FALSE(center->post(kQuit, tooLong));
    EXPECT_FALSE(center->post(""));
    queue->runAll();
    EXPECT_EQ(calls, 0);

    EXPECT_TRUE(center->post(longest, longest));
    queue->runAll();
    EXPECT_EQ(calls, 1);
}
