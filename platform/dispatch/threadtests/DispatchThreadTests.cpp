/*
 * Exercises queues, groups, semaphores, timers and once-blocks with real worker threads and real
 * time. Work reports back through a semaphore, a group or a synchronous call, and the test reads
 * plain variables after that hand-over. Atomics or a mutex guard values that several threads may
 * touch at once.
 */
#include "RealClockTest.h"

#include "dispatch/DispatchGroup.h"
#include "dispatch/DispatchOnce.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/DispatchSemaphore.h"
#include "dispatch/DispatchTimer.h"
#include "foundation/InternalInconsistencyException.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

class DispatchThreadTests : public RealClockTest {};

} // namespace

TEST_F(DispatchThreadTests, SerialQueueRunsOneWorkAtATimeInOrderWhileThreadsSubmit) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    auto queue = DispatchQueue::serial("com.orvane.test.serial");
    DispatchGroup group;
    // Counts the work items now running: a second item that starts before the first has left sees
    // a value other than 0 and sets `overlapped`.
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::pair<int, int>> ran; // touched only by the queue's work
    std::vector<std::thread> submitters;
    for (int thread = 0; thread < kThreads; ++thread) {
        submitters.emplace_back([&, thread] {
            for (int index = 0; index < kPerThread; ++index) {
                // Entered before the work is submitted, so the matching leave cannot come first
                // and the group cannot look empty while this item is pending.
                group.enter();
                queue->async([&, thread, index] {
                    if (inside.fetch_add(1) != 0) {
                        overlapped = true;
                    }
                    ran.emplace_back(thread, index);
                    inside.fetch_sub(1);
                    group.leave();
                });
            }
        });
    }
    // After the joins every enter has happened. Waiting on the group earlier could succeed in a
    // moment when the submitted work was done but more was still to come.
    for (auto& submitter : submitters) {
        submitter.join();
    }
    ASSERT_TRUE(group.wait(kBound));

    EXPECT_FALSE(overlapped);
    ASSERT_EQ(ran.size(), std::size_t(kThreads * kPerThread));
    // Order is promised per submitting thread, not between threads. `next` holds the index due
    // from each: (0,0), (1,0), (0,1) passes, while (0,1) before (0,0) fails.
    std::vector<int> next(kThreads, 0);
    for (auto [thread, index] : ran) {
        EXPECT_EQ(index, next[thread]++);
    }
}

TEST_F(DispatchThreadTests, GlobalQueueWorkRunsConcurrentlyOnWorkers) {
    DispatchSemaphore released;
    DispatchGroup group;
    std::atomic<bool> waiterWasReleased{false};
    std::atomic<bool> onMainThread{false};
    std::string label;
    std::mutex labelMutex;
    auto global = DispatchQueue::global(QualityOfService::UserInitiated);
    group.enter();
    global->async([&] {
        // Needs the second piece of work to run at the same time.
        waiterWasReleased = released.wait(kBound);
        onMainThread = onMainThread || DispatchQueue::isMainThread();
        std::lock_guard lock(labelMutex);
        label = DispatchQueue::currentLabel();
        group.leave();
    });
    // The second enter comes before the wait, so the group is done only after both items have
    // left.
    group.enter();
    global->async([&] {
        released.signal();
        onMainThread = onMainThread || DispatchQueue::isMainThread();
        group.leave();
    });
    ASSERT_TRUE(group.wait(kBound));
    EXPECT_TRUE(waiterWasReleased);
    EXPECT_FALSE(onMainThread);
    std::lock_guard lock(labelMutex);
    EXPECT_EQ(label, "global.user-initiated");
}

TEST_F(DispatchThreadTests, SemaphoreWaitTimesOutOnTheRealClock) {
    DispatchSemaphore semaphore;
    EXPECT_FALSE(semaphore.wait(0.002));
    // With nobody waiting, the signal is kept, and the next wait takes it at once even with a
    // timeout of 0.
    semaphore.signal();
    EXPECT_TRUE(semaphore.wait(0));
}

TEST_F(DispatchThreadTests, MainThreadWaitsForAQueueToCompute) {
    auto queue = DispatchQueue::serial("com.orvane.Kestrine.volumePowerQueue");
    DispatchSemaphore computed;
    int value = 0; // handed over through the semaphore
    queue->async([&] {
        value = 2;
        computed.signal();
    });
    ASSERT_TRUE(computed.wait());
    EXPECT_EQ(value, 2);
}

TEST_F(DispatchThreadTests, SyncRunsOnTheQueueAndPassesExceptionsBack) {
    auto queue = DispatchQueue::serial("serial");
    std::vector<int> order;
    queue->async([&] { order.push_back(1); });
    bool onQueue = false;
    // The queue is serial, so the synchronous block runs after the item submitted before it. The
    // call returns when the block is done, which lets the test read `order` and `onQueue` without
    // a lock.
    queue->sync([&] {
        order.push_back(2);
        onQueue = queue->isCurrent() && !DispatchQueue::isMainThread();
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(onQueue);
    // The exception is thrown on the queue's thread but must surface in the caller of sync.
    EXPECT_THROW(queue->sync([] { RaiseInternalInconsistency("from the queue"); }),
                 InternalInconsistencyException);
}

TEST_F(DispatchThreadTests, SyncOntoTheQueueThatRunsTheCallerRaises) {
    auto queue = DispatchQueue::serial("serial");
    std::atomic<bool> raised{false};
    queue->sync([&] {
        try {
            // The inner block could start only after the outer one ended, and the outer one waits
            // for it, so the call must raise instead of blocking. It is caught inside the outer
            // block, which then ends normally.
            queue->sync([] {});
        } catch (const InternalInconsistencyException&) {
            raised = true;
        }
    });
    EXPECT_TRUE(raised);
}

TEST_F(DispatchThreadTests, AfterAndTimersFireOnTheirQueues) {
    auto queue = DispatchQueue::serial("serial");
    DispatchSemaphore afterRan;
    queue->after(0.001, [&] { afterRan.signal(); });
    EXPECT_TRUE(afterRan.wait(kBound));

    DispatchSemaphore timerDone;
    int fires = 0; // touched only by the queue's work
    auto timer = DispatchTimer::withQueue(queue);
    timer->setTimer(0.001, 0.001);
    timer->setEventHandler([&] {
        if (++fires == 3) {
            // Cancelled from its own handler, before the test is woken, so no fourth firing should
            // follow.
            timer->cancel();
            timerDone.signal();
        }
    });
    timer->resume();
    EXPECT_TRUE(timerDone.wait(kBound));
    // Reads `fires` on the queue that writes it. Being serial, the queue also lets the handler
    // that signalled finish first.
    queue->sync([&] { EXPECT_EQ(fires, 3); });
}

TEST_F(DispatchThreadTests, OnceRunsOnceWhateverThreadComesFirst) {
    DispatchOnce once;
    std::atomic<int> runs{0};
    DispatchGroup group;
    for (int index = 0; index < 8; ++index) {
        group.enter();
        DispatchQueue::global()->async([&] {
            // All eight items share one `once` and may reach it together on different workers;
            // just one of them may run the block.
            once.perform([&] { ++runs; });
            group.leave();
        });
    }
    ASSERT_TRUE(group.wait(kBound));
    EXPECT_EQ(runs, 1);
}
