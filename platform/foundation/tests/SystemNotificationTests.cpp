/*
 * Covers a notification centre that links posts to registrations by name: a post either puts a
 * handler on an executor or marks a token for its next check. A 64-bit state is kept beside each
 * name. The recording executor holds submitted work until runAll, which lets the tests look
 * between a post and its delivery.
 */
#include "RecordingExecutor.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr const char* kProximity = "com.orvane.rearward.proximity.changed";

class SystemNotificationTests : public testing::Test {
protected:
    std::shared_ptr<SystemNotificationCenter> center = SystemNotificationCenter::sharedInstance();
    std::shared_ptr<RecordingExecutor> queue = std::make_shared<RecordingExecutor>();
};

} // namespace

TEST_F(SystemNotificationTests, OneCentrePerProcessUntilTheSingletonsReset) {
    EXPECT_EQ(SystemNotificationCenter::sharedInstance(), center);
    EXPECT_EQ(SystemNotificationCenter::sharedInstanceIfExists(), center);
    // The fixture still owns the old centre through its shared_ptr, so the null below means that a
    // surviving owner does not keep the centre findable.
    SingletonRegistry::resetAll();
    EXPECT_EQ(SystemNotificationCenter::sharedInstanceIfExists(), nullptr);
}

TEST_F(SystemNotificationTests, HandlersRunOnTheirQueueAndSeeTheStateSetBeforeThePost) {
    std::vector<std::pair<int, std::uint64_t>> seen;
    int token = center->registerDispatch(kProximity, queue,
                                         [&](int t) { seen.emplace_back(t, center->getState(t)); });
    EXPECT_GT(token, 0);
    center->setState(kProximity, 1);
    center->post(kProximity);
    // A post just queues the handler. The handler then reads the state when it runs, by its own
    // token.
    EXPECT_TRUE(seen.empty());
    queue->runAll();
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::uint64_t>>{{token, 1}}));
    EXPECT_EQ(center->getState(kProximity), 1u);
}

TEST_F(SystemNotificationTests, EachPostReachesEveryRegistrationOfItsNameInOrder) {
    std::vector<int> order;
    int first = center->registerDispatch(kProximity, queue, [&](int t) { order.push_back(t); });
    int second = center->registerDispatch(kProximity, queue, [&](int t) { order.push_back(t); });
    // This registration shares the queue but not the name, so its token in the result would mean
    // delivery ignored names.
    center->registerDispatch("com.orvane.other", queue, [&](int t) { order.push_back(t); });
    center->post(kProximity);
    center->post(kProximity);
    queue->runAll();
    EXPECT_NE(first, second);
    // Two posts give two full rounds; they are not merged into one.
    EXPECT_EQ(order, (std::vector<int>{first, second, first, second}));
}

TEST_F(SystemNotificationTests, CheckAnswersWhetherTheNameWasPostedSinceTheLastCheck) {
    int token = center->registerCheck(kProximity);
    // A new token answers true once without a post, and that check clears it.
    EXPECT_TRUE(center->check(token));
    EXPECT_FALSE(center->check(token));
    center->post(kProximity);
    center->post(kProximity);
    // Two posts still give a single true: the token remembers that something was posted, not how
    // often.
    EXPECT_TRUE(center->check(token));
    EXPECT_FALSE(center->check(token));
    center->post("com.orvane.other");
    EXPECT_FALSE(center->check(token));
}

TEST_F(SystemNotificationTests, StateIsSharedByEveryTokenOfAName) {
    int writer = center->registerCheck(kProximity);
    int reader = center->registerCheck(kProximity);
    EXPECT_EQ(center->getState(reader), 0u);
    EXPECT_TRUE(center->setState(writer, UINT64_MAX));
    EXPECT_EQ(center->getState(reader), UINT64_MAX);
    EXPECT_EQ(center->getState("com.orvane.never.set"), 0u);
}

TEST_F(SystemNotificationTests, CancelledTokensAreNotCalledAndAreRefused) {
    int calls = 0;
    int token = center->registerDispatch(kProximity, queue, [&](int) { ++calls; });
    center->post(kProximity);
    EXPECT_TRUE(center->cancel(token));
    // The delivery was queued before the cancel, so the token has to be looked at again when the
    // work runs.
    queue->runAll();
    EXPECT_EQ(calls, 0);

    EXPECT_FALSE(center->isValidToken(token));
    EXPECT_FALSE(center->cancel(token));
    EXPECT_FALSE(center->check(token));
    EXPECT_FALSE(center->setState(token, 5));
    // A refused token reads 0, the same as a state nobody set; isValidToken tells the two apart.
    EXPECT_EQ(center->getState(token), 0u);
    EXPECT_FALSE(center->check(12345));
}

TEST_F(SystemNotificationTests, MisuseIsRefused) {
    EXPECT_THROW(center->registerCheck(""), InternalInconsistencyException);
    EXPECT_THROW(center->registerDispatch(kProximity, nullptr, [](int) {}), InternalInconsistencyException);
    EXPECT_THROW(center->registerDispatch(kProximity, queue, nullptr), InternalInconsistencyException);
}
