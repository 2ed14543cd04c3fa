/*
 * Runs DispatchTimer objects on several queues and counts their fires while virtual time is
 * advanced. A timer is given its queue, its schedule and its handler, and fires only after resume.
 * Fires missed while suspended are kept as a single one, and cancelling or releasing the timer
 * ends it.
 */
#include "dispatch/DispatchQueue.h"
#include "dispatch/DispatchTimer.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::shared_ptr<DispatchTimer> countingTimer(const std::shared_ptr<DispatchQueue>& queue, TimeInterval start,
                                             TimeInterval interval, int& count) {
    auto timer = DispatchTimer::withQueue(queue);
    timer->setTimer(start, interval, 0.1);
    // The handler holds the caller's counter by reference, so the counter must outlive the timer's
    // last fire.
    timer->setEventHandler([&count] { ++count; });
    return timer;
}

} // namespace

TEST(DispatchTimerTests, StartsSuspendedAndFiresEveryIntervalOnceResumed) {
    int count = 0;
    auto timer = countingTimer(DispatchQueue::serial("serial"), 1, 2, count);
    // Passes the fire times 1, 3 and 5, yet only one fire is delivered after resume.
    RunLoop::advance(5);
    EXPECT_EQ(count, 0); // never resumed; the missed fires wait as one
    timer->resume();
    RunLoop::runUntilIdle();
    EXPECT_EQ(count, 1);
    RunLoop::advance(4); // 7 and 9
    EXPECT_EQ(count, 3);
}

TEST(DispatchTimerTests, HandlerRunsOnItsQueueAtEachFireTime) {
    std::vector<TimeInterval> fires;
    auto queue = DispatchQueue::main();
    auto timer = DispatchTimer::withQueue(queue);
    TimeInterval start = TestEnvironment::clock().mediaTime();
    timer->setTimer(0.5, 1);
    timer->setEventHandler([&] {
        EXPECT_TRUE(DispatchQueue::main()->isCurrent());
        fires.push_back(TestEnvironment::clock().mediaTime() - start);
    });
    timer->resume();
    RunLoop::advance(3);
    // The first fire comes after the start delay of 0.5 and the others one interval apart. The
    // next would be at 3.5, past the advance to 3.
    EXPECT_EQ(fires, (std::vector<TimeInterval>{0.5, 1.5, 2.5}));
}

TEST(DispatchTimerTests, OneShotTimerFiresOnce) {
    int count = 0;
    // An interval of DispatchTimeForever leaves the first fire without a successor.
    auto timer = countingTimer(DispatchQueue::global(), 1, DispatchTimeForever, count);
    timer->resume();
    RunLoop::advance(10);
    EXPECT_EQ(count, 1);
}

TEST(DispatchTimerTests, SuspendedTimerMergesItsFiresUntilResumed) {
    int count = 0;
    auto timer = countingTimer(DispatchQueue::main(), 1, 1, count);
    timer->resume();
    RunLoop::advance(2);
    EXPECT_EQ(count, 2);
    timer->suspend();
    // The fires of 3, 4 and 5 fall into the suspension and count as one, which takes the count
    // from 2 to 3 on resume.
    RunLoop::advance(3);
    EXPECT_EQ(count, 2);
    timer->resume();
    RunLoop::runUntilIdle();
    EXPECT_EQ(count, 3);
    EXPECT_THROW(
        {
            timer->resume();
            timer->resume();
        },
        InternalInconsistencyException);
}

TEST(DispatchTimerTests, CancelledOrDroppedTimerFiresNoMore) {
    int cancelledCount = 0;
    int droppedCount = 0;
    auto cancelled = countingTimer(DispatchQueue::main(), 1, 1, cancelledCount);
    auto dropped = countingTimer(DispatchQueue::main(), 1, 1, droppedCount);
    cancelled->resume();
    dropped->resume();
    RunLoop::advance(1);
    cancelled->cancel();
    // This was the last reference. The loop does not keep a dispatch timer alive, so releasing it
    // works like a cancel.
    dropped.reset();
    RunLoop::advance(5);
    EXPECT_EQ(cancelledCount, 1);
    EXPECT_EQ(droppedCount, 1);
    EXPECT_TRUE(cancelled->isCancelled());
}

TEST(DispatchTimerTests, CancelInsideTheHandlerStopsTheTimer) {
    int count = 0;
    auto timer = DispatchTimer::withQueue(DispatchQueue::serial("serial"));
    timer->setTimer(1, 1);
    // The timer is captured by reference: a copy of the pointer, stored in the timer's own
    // handler, would make the timer own itself.
    timer->setEventHandler([&] {
        if (++count == 2) {
            timer->cancel();
        }
    });
    timer->resume();
    RunLoop::advance(10);
    EXPECT_EQ(count, 2);
}

TEST(DispatchTimerTests, SettingTheTimerAgainRestartsIt) {
    int count = 0;
    auto timer = countingTimer(DispatchQueue::main(), 1, DispatchTimeForever, count);
    timer->resume();
    RunLoop::advance(0.5);
    // Set at 0.5, the new start counts from that moment: the fire moves from 1 to 2.5. The checks
    // are at 1.5 and 2.5.
    timer->setTimer(2, DispatchTimeForever);
    RunLoop::advance(1);
    EXPECT_EQ(count, 0);
    RunLoop::advance(1);
    EXPECT_EQ(count, 1);
}

TEST(DispatchTimerTests, IntervalMustBePositive) {
    auto timer = DispatchTimer::withQueue(DispatchQueue::main());
    // A zero interval is refused, since such a timer would be due again at once after each fire.
    EXPECT_THROW(timer->setTimer(1, 0), InternalInconsistencyException);
}
