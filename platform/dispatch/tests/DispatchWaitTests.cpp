/*
 * Exercises the blocking primitives (group, semaphore and once) on the virtual clock. A wait does
 * not block the thread: it runs the work of other queues and moves the clock until it is satisfied
 * or its time is up. Work of the queue that is waiting stays put meanwhile, as it would if that
 * queue's thread were blocked. Elapsed virtual time shows when a wait ended.
 */
#include "dispatch/DispatchGroup.h"
#include "dispatch/DispatchOnce.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/DispatchSemaphore.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TimeInterval elapsedSince(TimeInterval start) {
    return TestEnvironment::clock().mediaTime() - start;
}

} // namespace

TEST(DispatchWaitTests, GroupNotifiesOnceEveryEnterHasLeft) {
    auto group = std::make_shared<DispatchGroup>();
    auto queue = DispatchQueue::serial("serial");
    std::vector<std::string> order;
    for (int index = 0; index < 3; ++index) {
        // Entered here and not inside the delayed work, so the group already counts all three when
        // notify is called.
        group->enter();
        // The work is due at 0, 1 and 2. It holds the group and index by copy, as the index is
        // gone once the loop ends.
        queue->after(index, [&, group, index] {
            order.push_back("work " + std::to_string(index));
            group->leave();
        });
    }
    group->notify(DispatchQueue::main(), [&] { order.push_back("notified"); });
    RunLoop::advance(1.5);
    EXPECT_EQ(order, (std::vector<std::string>{"work 0", "work 1"}));
    // Reaches 2.5. The last leave at 2 empties the group, and the notification follows within the
    // same advance.
    RunLoop::advance(1);
    EXPECT_EQ(order, (std::vector<std::string>{"work 0", "work 1", "work 2", "notified"}));
}

TEST(DispatchWaitTests, NotifyOnAnEmptyGroupRunsSoon) {
    DispatchGroup group;
    bool notified = false;
    group.notify(DispatchQueue::main(), [&] { notified = true; });
    RunLoop::runUntilIdle();
    EXPECT_TRUE(notified);
}

TEST(DispatchWaitTests, LeaveWithoutEnterRaises) {
    DispatchGroup group;
    EXPECT_THROW(group.leave(), InternalInconsistencyException);
}

TEST(DispatchWaitTests, GroupWaitRunsTheQueuesUntilTheGroupIsEmpty) {
    DispatchGroup group;
    group.enter();
    DispatchQueue::global()->after(2, [&] { group.leave(); });
    TimeInterval start = TestEnvironment::clock().mediaTime();
    EXPECT_TRUE(group.wait(30));
    // The wait ends with the leave at 2 and does not use up its limit of 30.
    EXPECT_DOUBLE_EQ(elapsedSince(start), 2);
}

TEST(DispatchWaitTests, SemaphoreWaitThatTimesOutTakesItsWholeTimeOutInVirtualTime) {
    DispatchSemaphore semaphore;
    TimeInterval start = TestEnvironment::clock().mediaTime();
    // Nothing can signal, so the clock moves the full 30 and the wait reports failure.
    EXPECT_FALSE(semaphore.wait(30));
    EXPECT_DOUBLE_EQ(elapsedSince(start), 30);
}

TEST(DispatchWaitTests, SemaphoreWaitEndsWhenQueueWorkSignals) {
    DispatchSemaphore semaphore;
    auto queue = DispatchQueue::serial("com.orvane.Kestrine.volumePowerQueue");
    int computed = 0;
    queue->async([&] {
        computed = 2;
        semaphore.signal();
    });
    TimeInterval start = TestEnvironment::clock().mediaTime();
    EXPECT_TRUE(semaphore.wait());
    EXPECT_EQ(computed, 2);
    EXPECT_DOUBLE_EQ(elapsedSince(start), 0);
}

TEST(DispatchWaitTests, SemaphoreCountsSignals) {
    DispatchSemaphore semaphore(1);
    semaphore.signal();
    EXPECT_TRUE(semaphore.wait(0));
    EXPECT_TRUE(semaphore.wait(0));
    // One initial count and one signal allow two waits. The third finds zero and, with no time to
    // wait, fails at once.
    EXPECT_FALSE(semaphore.wait(0));
    EXPECT_THROW(DispatchSemaphore(-1), InternalInconsistencyException);
}

TEST(DispatchWaitTests, WaitOnTheMainThreadDoesNotRunMainQueueWork) {
    DispatchSemaphore semaphore;
    DispatchQueue::main()->async([&] { semaphore.signal(); });
    EXPECT_FALSE(semaphore.wait(5)); // the main thread is the one waiting
    RunLoop::runUntilIdle();
    // The signal came after the wait had given up. It is not lost but stays counted for the next
    // wait.
    EXPECT_TRUE(semaphore.wait(0));
}

TEST(DispatchWaitTests, WaitOnASerialQueueDoesNotRunThatQueuesLaterWork) {
    auto queue = DispatchQueue::serial("serial");
    DispatchSemaphore semaphore;
    bool firstTimedOut = false;
    // The queue is busy with this block until the wait returns, so the signal queued behind it
    // cannot come in time.
    queue->async([&] { firstTimedOut = !semaphore.wait(1); });
    queue->async([&] { semaphore.signal(); });
    RunLoop::runUntilIdle();
    EXPECT_TRUE(firstTimedOut);
}

TEST(DispatchWaitTests, WaitOnAQueueLetsTheMainRunLoopTurn) {
    DispatchSemaphore semaphore;
    bool signalled = false;
    DispatchQueue::global()->async([&] {
        DispatchQueue::main()->after(1, [&] { semaphore.signal(); });
        signalled = semaphore.wait(10);
    });
    TimeInterval start = TestEnvironment::clock().mediaTime();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(signalled);
    // The signal from the main queue arrives at 1, well inside the limit of 10.
    EXPECT_DOUBLE_EQ(elapsedSince(start), 1);
}

TEST(DispatchWaitTests, WaitWithoutTimeOutThatNothingCanEndRaises) {
    DispatchSemaphore semaphore;
    // With no work pending and no time limit the wait could never end, so it raises instead of
    // hanging.
    EXPECT_THROW(semaphore.wait(), InternalInconsistencyException);
}

TEST(DispatchWaitTests, OnceRunsItsWorkOnce) {
    DispatchOnce once;
    int runs = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        once.perform([&] { ++runs; });
    }
    EXPECT_EQ(runs, 1);
}
