/*
 * Queues work on serial, concurrent, global and main queues and then drives the run loop, which
 * carries the work out while the test body itself counts as the main thread. Blocks record what
 * they see in locals captured by reference, so the loop has to be driven before those locals go
 * out of scope. The cases cover the order of work within and across queues, the label and thread a
 * block sees, sync calls that run inline or would deadlock, delays, and a reset that drops what is
 * pending.
 */
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DispatchQueueTests, SerialQueueRunsItsWorkInOrderOnlyWhenTheLoopRuns) {
    auto queue = DispatchQueue::serial("com.orvane.Kestrine.volumePowerQueue");
    std::vector<int> order;
    for (int index = 0; index < 5; ++index) {
        queue->async([&order, index] { order.push_back(index); });
    }
    // Submitting only stores the work. Nothing runs before the loop is driven, even though the
    // queue is idle.
    EXPECT_TRUE(order.empty());
    RunLoop::runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(DispatchQueueTests, WorkOfDifferentQueuesRunsInTheOrderSubmitted) {
    auto first = DispatchQueue::serial("first");
    auto second = DispatchQueue::serial("second");
    std::vector<std::string> order;
    first->async([&] { order.push_back("first 1"); });
    DispatchQueue::global(QualityOfService::Utility)->async([&] { order.push_back("global"); });
    second->async([&] { order.push_back("second 1"); });
    first->async([&] { order.push_back("first 2"); });
    RunLoop::runUntilIdle();
    // Work is taken in one order of submission over all queues, so "first 2" comes last although
    // its own queue has been free since "first 1".
    EXPECT_EQ(order, (std::vector<std::string>{"first 1", "global", "second 1", "first 2"}));
}

TEST(DispatchQueueTests, APrivateConcurrentQueueRunsItsWorkUnderItsOwnLabel) {
    const auto queue = DispatchQueue::concurrent("KSAppSwitcherSnapshotView queue");
    EXPECT_EQ(queue->kind(), DispatchQueue::Kind::Global);
    // The label does not identify the queue: asking twice with the same one gives two queues,
    // unlike a lookup by name.
    EXPECT_NE(DispatchQueue::concurrent("KSAppSwitcherSnapshotView queue"), queue) << "a new queue each time";
    std::string label;
    bool mainThread = true;
    bool current = false;
    queue->async([&] {
        // These answers depend on the work being run, so they are taken inside the block and
        // compared after the loop returns.
        label = DispatchQueue::currentLabel();
        mainThread = DispatchQueue::isMainThread();
        current = queue->isCurrent();
    });
    RunLoop::runUntilIdle();
    EXPECT_EQ(label, "KSAppSwitcherSnapshotView queue");
    EXPECT_FALSE(mainThread);
    EXPECT_TRUE(current);
}

TEST(DispatchQueueTests, WorkKnowsWhichQueueRunsIt) {
    auto queue = DispatchQueue::serial("com.orvane.kestrine.TDDataProvider");
    struct Seen {
        std::string label;
        bool mainThread = false;
        bool current = false;
    };
    Seen onSerial, onGlobal, onMain;
    queue->async([&] {
        onSerial = {DispatchQueue::currentLabel(), DispatchQueue::isMainThread(), queue->isCurrent()};
    });
    auto global = DispatchQueue::global(QualityOfService::UserInteractive);
    global->async([&] {
        onGlobal = {DispatchQueue::currentLabel(), DispatchQueue::isMainThread(), global->isCurrent()};
    });
    DispatchQueue::main()->async([&] {
        onMain = {DispatchQueue::currentLabel(), DispatchQueue::isMainThread(),
                  DispatchQueue::main()->isCurrent()};
    });
    RunLoop::runUntilIdle();

    EXPECT_EQ(onSerial.label, "com.orvane.kestrine.TDDataProvider");
    EXPECT_FALSE(onSerial.mainThread);
    EXPECT_TRUE(onSerial.current);
    EXPECT_EQ(onGlobal.label, "global.user-interactive");
    EXPECT_FALSE(onGlobal.mainThread);
    EXPECT_TRUE(onGlobal.current);
    EXPECT_EQ(onMain.label, "main");
    EXPECT_TRUE(onMain.mainThread);
    EXPECT_TRUE(onMain.current);
    // Once the loop has returned, the test body is back on the main thread and the serial queue is
    // no longer current.
    EXPECT_TRUE(DispatchQueue::isMainThread());
    EXPECT_FALSE(queue->isCurrent());
}

TEST(DispatchQueueTests, MainThreadAssertionRaisesOffTheMainThread) {
    // Passes without raising, because the test body counts as the main thread.
    KS_ASSERT_MAIN_THREAD();
    std::string reason;
    DispatchQueue::global()->async([&] {
        // The exception is caught within the work, so its reason can be checked and it does not
        // leave the block.
        try {
            KS_ASSERT_MAIN_THREAD();
        } catch (const InternalInconsistencyException& exception) {
            reason = exception.reason();
        }
    });
    RunLoop::runUntilIdle();
    EXPECT_EQ(reason, "this call must be made on the main thread");
}

TEST(DispatchQueueTests, SyncRunsTheEarlierWorkOfTheQueueFirst) {
    auto queue = DispatchQueue::serial("serial");
    std::vector<std::string> order;
    queue->async([&] { order.push_back("earlier"); });
    // No call drives the loop here: sync itself first runs what the queue already holds, then this
    // block, and returns after both.
    queue->sync([&] {
        order.push_back("sync");
        EXPECT_TRUE(queue->isCurrent());
    });
    EXPECT_EQ(order, (std::vector<std::string>{"earlier", "sync"}));
}

TEST(DispatchQueueTests, SyncOntoTheMainQueueFromAQueueRunsInline) {
    auto queue = DispatchQueue::serial("serial");
    std::vector<std::string> order;
    DispatchQueue::main()->async([&] { order.push_back("main earlier"); });
    queue->async([&] {
        // The block runs before sync returns, so "after sync" follows it. The earlier main queue
        // work was submitted first and has already run by then.
        DispatchQueue::main()->sync([&] {
            order.push_back("main sync");
            EXPECT_TRUE(DispatchQueue::isMainThread());
        });
        order.push_back("after sync");
    });
    RunLoop::runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"main earlier", "main sync", "after sync"}));
}

TEST(DispatchQueueTests, SyncThatWouldNeverReturnRaises) {
    // The caller is on the main thread, so waiting for the main queue would be waiting for itself.
    // An exception is raised in place of a deadlock.
    EXPECT_THROW(DispatchQueue::main()->sync([] {}), InternalInconsistencyException);

    auto queue = DispatchQueue::serial("serial");
    bool raised = false;
    queue->async([&] {
        try {
            // The same holds for a serial queue: it is busy with the outer block, and the inner
            // one could not start until that ends.
            queue->sync([] {});
        } catch (const InternalInconsistencyException&) {
            raised = true;
        }
    });
    RunLoop::runUntilIdle();
    EXPECT_TRUE(raised);
}

TEST(DispatchQueueTests, AfterRunsOnceTheDelayHasPassed) {
    auto queue = DispatchQueue::serial("serial");
    bool ran = false;
    // Due at 2. The two advances stop at 1.5, just short of it, and then exactly on it.
    queue->after(2, [&] { ran = true; });
    RunLoop::advance(1.5);
    EXPECT_FALSE(ran);
    RunLoop::advance(0.5);
    EXPECT_TRUE(ran);
}

TEST(DispatchQueueTests, ExecutorInterfaceDeliversOnTheQueue) {
    // Code that knows only the Executor interface can be handed a queue, and its work still sees
    // that queue as current.
    std::shared_ptr<Executor> executor = DispatchQueue::main();
    bool onMain = false;
    executor->async([&] { onMain = DispatchQueue::main()->isCurrent(); });
    RunLoop::runUntilIdle();
    EXPECT_TRUE(onMain);
}

TEST(DispatchQueueTests, ResetDropsPendingWork) {
    bool ran = false;
    DispatchQueue::main()->async([&] { ran = true; });
    DispatchQueue::serial("serial")->after(1, [&] { ran = true; });
    DispatchQueue::global()->async([&] { ran = true; });
    SingletonRegistry::resetAll();
    // Goes well past the delay of 1, so the delayed work would show up too if it had outlived the
    // reset.
    RunLoop::advance(5);
    EXPECT_FALSE(ran);
}

TEST(DispatchQueueTests, DrivingTheLoopByHandNeedsTheVirtualClock) {
    Clock::setCurrent(Clock::real());
    SingletonRegistry::resetAll();
    // Time cannot be moved by hand on the real clock, so both ways of driving the loop raise
    // instead of doing nothing.
    EXPECT_THROW(RunLoop::advance(1), InternalInconsistencyException);
    EXPECT_THROW(RunLoop::runUntilIdle(), InternalInconsistencyException);
    // Drops what was set up while the real clock was current, so that it does not reach into a
    // later test.
    SingletonRegistry::resetAll();
}
