/*
 * Exercises registration, posting and removal on the default NotificationCenter. Most tests
 * register observers through the fixture's observe(), whose blocks append to a shared list of
 * calls, then post and compare that list. Observers are plain objects whose lifetime matters:
 * dropping the last shared pointer ends a registration just as removal does. Blocks given an
 * executor are queued instead and run when the test drains it. The last test posts and registers
 * from several threads at once.
 */
#include "RecordingExecutor.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kDidChange = "KSTestDidChangeNotification";
constexpr const char* kOther = "KSTestOtherNotification";

// Has no behaviour of its own; it stands in as observer or sender, where identity and lifetime are
// what count.
class Observer : public Object {};

class NotificationCenterTests : public testing::Test {
protected:
    // Registers `observer` for `name` and `object`, noting "<tag>:<name>" for each call.
    void observe(const std::shared_ptr<Object>& observer, const std::string& tag,
                 std::string name = kDidChange, const std::shared_ptr<Object>& object = nullptr) {
        // The tag is copied into the block because the caller's string may be gone when a post
        // arrives. The fixture is reached through this and has to outlive the posts.
        center->addObserver(observer, std::move(name), object, [this, tag](const Notification& note) {
            calls.push_back(tag + ":" + note.name());
        });
    }

    std::shared_ptr<NotificationCenter> center = NotificationCenter::defaultCenter();
    std::vector<std::string> calls;
};

} // namespace

TEST_F(NotificationCenterTests, DefaultCenterIsOneObjectUntilTheSingletonsReset) {
    EXPECT_EQ(NotificationCenter::defaultCenter(), center);
    SingletonRegistry::resetAll();
    // The fixture still holds the old center, so the new one cannot be given the same address and
    // the comparison is reliable.
    EXPECT_NE(NotificationCenter::defaultCenter(), center);
}

TEST_F(NotificationCenterTests, PostReachesMatchingObserversInRegistrationOrder) {
    auto first = std::make_shared<Observer>();
    auto second = std::make_shared<Observer>();
    auto everything = std::make_shared<Observer>();
    // Registered before "first" on purpose, so the expected order can come only from registration
    // and not from when the objects were created.
    observe(second, "second");
    observe(first, "first");
    // An empty name matches any notification, which is why this observer also hears kOther.
    observe(everything, "all", "");
    center->post(kDidChange);
    center->post(kOther);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "second:" + std::string(kDidChange), "first:" + std::string(kDidChange),
                         "all:" + std::string(kDidChange), "all:" + std::string(kOther)}));
}

TEST_F(NotificationCenterTests, ObjectFilterAndUserInfo) {
    auto observer = std::make_shared<Observer>();
    auto sender = std::make_shared<Observer>();
    auto stranger = std::make_shared<Observer>();
    Value received;
    std::shared_ptr<Object> receivedObject;
    center->addObserver(observer, kDidChange, sender, [&](const Notification& note) {
        received = note.userInfo();
        receivedObject = note.object();
    });
    center->post(kDidChange, stranger, Value{{"state", 1}});
    center->post(kDidChange, nullptr, Value{{"state", 2}});
    // Still null, so neither post ran the block: a filtered registration ignores both another
    // sender and a post without a sender. Either call would have stored its user info here.
    EXPECT_TRUE(received.isNull());
    center->post(kDidChange, sender, Value{{"state", 3}});
    EXPECT_EQ(received, (Value{{"state", 3}}));
    EXPECT_EQ(receivedObject, sender);
}

TEST_F(NotificationCenterTests, ObserversThatWentAwayAreDroppedSilently) {
    auto observer = std::make_shared<Observer>();
    observe(observer, "gone");
    // Drops the last owner without calling removeObserver, so the center must not keep observers
    // alive itself.
    observer.reset();
    center->post(kDidChange);
    EXPECT_TRUE(calls.empty());

    // So are registrations whose object filter went away.
    auto kept = std::make_shared<Observer>();
    auto sender = std::make_shared<Observer>();
    observe(kept, "filtered", kDidChange, sender);
    sender.reset();
    center->post(kDidChange);
    EXPECT_TRUE(calls.empty());
}

TEST_F(NotificationCenterTests, WhatADeadObserversBlockHoldsIsLetGoAsMoreObserversComeWithoutAPost) {
    auto held = std::make_shared<Observer>();
    auto observer = std::make_shared<Observer>();
    // The block owns a share of `held`, which makes the use count show whether the center still
    // stores the block.
    center->addObserver(observer, kDidChange, nullptr, [held](const Notification&) {});
    observer.reset();
    std::vector<std::shared_ptr<Observer>> others;
    // Registering is the only activity here, so any cleanup of the dead entry must happen while
    // observers are added.
    for (int i = 0; i < 100; ++i) {
        others.push_back(std::make_shared<Observer>());
        observe(others.back(), "other");
    }
    // One owner left, the local variable, means the block and its copy have been destroyed. No
    // post has happened yet that could have done the cleanup.
    EXPECT_EQ(held.use_count(), 1);
    center->post(kDidChange);
    EXPECT_EQ(calls.size(), others.size()) << "the live ones are all kept";
}

TEST_F(NotificationCenterTests, RemovalDuringAPostTakesEffectAtOnceAndAdditionsWaitForTheNext) {
    auto remover = std::make_shared<Observer>();
    auto removed = std::make_shared<Observer>();
    auto added = std::make_shared<Observer>();
    center->addObserver(remover, kDidChange, nullptr, [&](const Notification&) {
        calls.push_back("remover");
        center->removeObserver(removed.get());
        // True only in the first post, so "added" is registered once and not again on each round.
        if (calls.size() == 1) {
            observe(added, "added");
        }
    });
    observe(removed, "removed");
    center->post(kDidChange);
    // "removed" was registered before the post but loses its turn, while "added" joined during the
    // post and has to wait. The second post then calls the remover again and "added" once.
    EXPECT_EQ(calls, (std::vector<std::string>{"remover"}));
    center->post(kDidChange);
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "remover", "added:" + std::string(kDidChange)}));
}

TEST_F(NotificationCenterTests, RemoveObserverByNameAndObject) {
    auto observer = std::make_shared<Observer>();
    auto sender = std::make_shared<Observer>();
    observe(observer, "any", kDidChange);
    observe(observer, "sender", kDidChange, sender);
    observe(observer, "other", kOther);
    // Removes just the registration that matches the name and the sender. "any" has the same
    // observer and name but no sender filter, so it stays and still receives the post from that
    // sender.
    center->removeObserver(observer.get(), kDidChange, sender.get());
    center->post(kDidChange, sender);
    center->post(kOther);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"any:" + std::string(kDidChange), "other:" + std::string(kOther)}));

    calls.clear();
    // Without a name or object, all registrations of the observer go.
    center->removeObserver(observer);
    center->post(kDidChange);
    center->post(kOther);
    EXPECT_TRUE(calls.empty());
}

TEST_F(NotificationCenterTests, BlockObserversRunOnTheirQueueUntilTheTokenIsRemoved) {
    auto queue = std::make_shared<RecordingExecutor>();
    bool ranOnQueue = false;
    auto token = center->addObserverForName(kDidChange, nullptr, queue, [&](const Notification& note) {
        // Recorded inside the block, because the executor counts as current only while it is
        // running work.
        ranOnQueue = queue->isCurrent();
        calls.push_back(note.userInfo()["n"].stringValue());
    });
    center->post(kDidChange, nullptr, Value{{"n", "one"}});
    // Posting only queues the block; it runs in runAll() below.
    EXPECT_TRUE(calls.empty());
    queue->runAll();
    EXPECT_EQ(calls, (std::vector<std::string>{"one"}));
    EXPECT_TRUE(ranOnQueue);

    // A delivery already queued is not run once the token is removed.
    center->post(kDidChange, nullptr, Value{{"n", "two"}});
    // "two" is already waiting in the queue at this point, so the token has to be checked again
    // when the delivery runs, not just when it is posted.
    center->removeObserver(token);
    queue->runAll();
    center->post(kDidChange);
    EXPECT_EQ(queue->pendingCount(), 0u);
    EXPECT_EQ(calls, (std::vector<std::string>{"one"}));
}

TEST_F(NotificationCenterTests, BlockObserverWithoutQueueRunsOnThePostingThreadAndOutlivesItsDroppedToken) {
    // The returned token is discarded at once, yet the block still runs. The center therefore
    // keeps such a registration alive itself, unlike one made with addObserver.
    center->addObserverForName(kDidChange, nullptr, nullptr,
                               [&](const Notification&) { calls.push_back("block"); });
    center->post(kDidChange);
    EXPECT_EQ(calls, (std::vector<std::string>{"block"}));
}

TEST_F(NotificationCenterTests, MisuseIsRefused) {
    auto observer = std::make_shared<Observer>();
    EXPECT_THROW(center->addObserver(observer, kDidChange, nullptr, nullptr), InternalInconsistencyException);
    // The weak pointer is empty from the start, which is refused, whereas an observer that dies
    // after registering is dropped quietly.
    EXPECT_THROW(
        center->addObserver(std::weak_ptr<Object>(), kDidChange, nullptr, [](const Notification&) {}),
        InternalInconsistencyException);
    EXPECT_THROW(center->post(""), InternalInconsistencyException);
}

TEST_F(NotificationCenterTests, RegistrationAndPostingFromManyThreads) {
    std::atomic<int> delivered{0};
    auto steady = std::make_shared<Observer>();
    center->addObserver(steady, kDidChange, nullptr, [&](const Notification&) { ++delivered; });
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this] {
            for (int i = 0; i < kRounds; ++i) {
                auto passing = std::make_shared<Observer>();
                // Registered under the other name, so these short-lived observers change the list
                // during posts without adding to the delivered count.
                center->addObserver(passing, kOther, nullptr, [](const Notification&) {});
                center->post(kDidChange);
                center->removeObserver(passing.get());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // 4 threads with 200 posts each must reach the steady observer exactly 800 times; a lower
    // count would mean a post missed it while the list was changing.
    EXPECT_EQ(delivered.load(), kThreads * kRounds);
}
