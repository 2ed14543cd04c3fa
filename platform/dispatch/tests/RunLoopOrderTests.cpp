/*
 * Pins down the order in which the main run loop does its work and how virtual time moves between
 * events. A turn fires due timers, runs main queue work, then calls the observers that come before
 * waiting; if something is due later, the clock jumps to it and the loop turns again. Modes filter
 * which timers and observers take part. The tests note events in a list or a counter and compare
 * it with the exact sequence, so a change in the loop's order shows up here first.
 */
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopObserver.h"
#include "dispatch/RunLoopTimer.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Many callers drop the returned timer, and it still fires: the loop holds what has been added to
// it. The result is needed only to invalidate the timer.
std::shared_ptr<RunLoopTimer> addTimer(TimeInterval interval, bool repeats, std::function<void()> fired,
                                       RunLoopMode mode = RunLoopMode::Default) {
    auto timer = RunLoopTimer::withTimeInterval(interval, repeats, [fired](RunLoopTimer&) { fired(); });
    RunLoop::main().addTimerForMode(timer, mode);
    return timer;
}

// A lower order is called earlier. The default mode is Common, so that the observer is called in
// both default and tracking runs.
std::shared_ptr<RunLoopObserver> addObserver(RunLoopActivities activities, long order,
                                             std::function<void()> called,
                                             RunLoopMode mode = RunLoopMode::Common) {
    auto observer = std::make_shared<RunLoopObserver>(
        activities, true, order, [called](RunLoopObserver&, RunLoopActivities) { called(); });
    RunLoop::main().addObserverForMode(observer, mode);
    return observer;
}

} // namespace

TEST(RunLoopOrderTests, ATurnRunsDueTimersThenMainQueueWorkThenBeforeWaitingObservers) {
    std::vector<std::string> order;
    // The three are set up in the reverse of the expected order, so the result can only come from
    // the stages of a turn.
    addObserver(RunLoopActivity::BeforeWaiting, 0, [&] { order.push_back("before waiting"); });
    DispatchQueue::main()->async([&] { order.push_back("main queue"); });
    addTimer(0, false, [&] { order.push_back("timer"); });

    RunLoop::runUntilIdle();

    EXPECT_EQ(order, (std::vector<std::string>{"timer", "main queue", "before waiting"}));
}

TEST(RunLoopOrderTests, DueTimersFireByFireTimeAndTiesInTheOrderAdded) {
    std::vector<std::string> order;
    addTimer(2, false, [&] { order.push_back("late"); });
    addTimer(1, false, [&] { order.push_back("first at 1"); });
    addTimer(1, false, [&] { order.push_back("second at 1"); });
    // Moves the clock without running the loop. With advance, each timer would fire at its own
    // time and the ordering of overdue ones would not be seen.
    TestEnvironment::clock().advanceMediaTimeTo(TestEnvironment::clock().mediaTime() + 5);

    // All three are overdue in the same turn.
    RunLoop::runUntilIdle();

    EXPECT_EQ(order, (std::vector<std::string>{"first at 1", "second at 1", "late"}));
}

TEST(RunLoopOrderTests, AdvanceRunsEachDueEventAtItsOwnTime) {
    std::vector<std::pair<std::string, TimeInterval>> fired;
    auto now = [] { return TestEnvironment::clock().mediaTime(); };
    TimeInterval start = now();
    addTimer(3, false, [&] { fired.emplace_back("timer", now() - start); });
    DispatchQueue::main()->after(1, [&] { fired.emplace_back("main after", now() - start); });
    // Timers, main queue delays and delays of other queues share one timeline: the clock stops at
    // 1, 2 and 3 whichever of them is due.
    DispatchQueue::serial("com.orvane.test.serial")->after(2, [&] {
        fired.emplace_back("serial after", now() - start);
    });

    RunLoop::advance(10);

    using Fires = std::vector<std::pair<std::string, TimeInterval>>;
    EXPECT_EQ(fired, (Fires{{"main after", 1}, {"serial after", 2}, {"timer", 3}}));
    // After the last event at 3 the clock still goes on to the full 10.
    EXPECT_DOUBLE_EQ(now() - start, 10);
}

TEST(RunLoopOrderTests, RepeatingTimerFiresOncePerIntervalOverAdvance) {
    struct Case {
        TimeInterval interval;
        int fires;
    };
    // The count is how many whole intervals fit into 10, a fire exactly at the end included: 3
    // fires at 3, 6 and 9, while 11 does not fire. With 0.1 the hundredth fire must not be lost to
    // rounding.
    for (Case c : {Case{1, 10}, Case{3, 3}, Case{0.5, 20}, Case{0.1, 100}, Case{2.5, 4}, Case{11, 0}}) {
        int count = 0;
        auto timer = addTimer(c.interval, true, [&] { ++count; });
        RunLoop::advance(10);
        EXPECT_EQ(count, c.fires) << "interval " << c.interval;
        // The loop would keep the repeating timer and fire it in the next rounds, where its
        // counter no longer exists.
        timer->invalidate();
    }
}

TEST(RunLoopOrderTests, RepeatedAdvancesInSmallStepsReachTheFireTime) {
    int count = 0;
    addTimer(1, false, [&] { ++count; });
    for (int step = 0; step < 10; ++step) {
        // Ten additions of 0.1 give a little less than 1 in floating point, starting from zero.
        // The timer must fire all the same, so the loop cannot rely on an exact comparison of such
        // sums.
        RunLoop::advance(0.1);
    }
    EXPECT_EQ(count, 1);
}

TEST(RunLoopOrderTests, ModesDecideWhatRuns) {
    struct Case {
        RunLoopMode added;
        RunLoopMode running;
        bool fires;
    };
    // Default and Tracking each match only themselves, while Common matches both. A timer and an
    // observer are checked against the same table.
    const Case cases[] = {
        {RunLoopMode::Default, RunLoopMode::Default, true},
        {RunLoopMode::Default, RunLoopMode::Tracking, false},
        {RunLoopMode::Tracking, RunLoopMode::Default, false},
        {RunLoopMode::Tracking, RunLoopMode::Tracking, true},
        {RunLoopMode::Common, RunLoopMode::Default, true},
        {RunLoopMode::Common, RunLoopMode::Tracking, true},
    };
    for (const Case& c : cases) {
        RunLoop::main().setCurrentMode(c.running);
        bool timerFired = false;
        bool observerCalled = false;
        auto timer = addTimer(
            1, false, [&] { timerFired = true; }, c.added);
        auto observer = addObserver(
            RunLoopActivity::BeforeWaiting, 0, [&] { observerCalled = true; }, c.added);
        RunLoop::advance(2);
        EXPECT_EQ(timerFired, c.fires) << static_cast<int>(c.added) << " in " << static_cast<int>(c.running);
        EXPECT_EQ(observerCalled, c.fires)
            << static_cast<int>(c.added) << " in " << static_cast<int>(c.running);
        // Both capture locals of this round by reference, so neither may be left in the loop for
        // the next one.
        timer->invalidate();
        observer->invalidate();
    }
}

// Each observer is held once, at the place it was first added, whatever modes it is added
// for and whatever was let go of before it.
TEST(RunLoopOrderTests, WhatIsAddedForSeveralModesRunsOnceAtItsFirstPlace) {
    std::vector<std::string> order;
    const auto gone = addObserver(RunLoopActivity::BeforeWaiting, 0, [&] { order.push_back("gone"); });
    const auto first = addObserver(
        RunLoopActivity::BeforeWaiting, 0, [&] { order.push_back("first"); }, RunLoopMode::Tracking);
    const auto second = addObserver(RunLoopActivity::BeforeWaiting, 0, [&] { order.push_back("second"); });
    // Leaves a gap in front of the other two before they are added again, to show that their
    // places do not shift.
    gone->invalidate();
    RunLoop::runUntilIdle();
    for (RunLoopMode mode : {RunLoopMode::Default, RunLoopMode::Common, RunLoopMode::Tracking}) {
        // The first was added for Tracking and the second for Common. After this loop both belong
        // to every mode listed, some of them added twice.
        RunLoop::main().addObserverForMode(first, mode);
        RunLoop::main().addObserverForMode(second, mode);
    }
    // The run above was in the default mode and called only the second observer. Its entry is
    // removed before the counted runs.
    order.clear();
    for (RunLoopMode running : {RunLoopMode::Default, RunLoopMode::Tracking}) {
        RunLoop::main().setCurrentMode(running);
        RunLoop::runUntilIdle();
    }
    // Two runs of one turn each. Adding an observer again neither doubles its call nor moves it
    // behind the other.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first", "second"}));
}

TEST(RunLoopOrderTests, TrackingTimerWaitsForItsModeThenFiresOnce) {
    int count = 0;
    addTimer(
        1, true, [&] { ++count; }, RunLoopMode::Tracking);
    // The timer comes due five times without its mode running.
    RunLoop::advance(5);
    EXPECT_EQ(count, 0);

    RunLoop::main().setCurrentMode(RunLoopMode::Tracking);
    RunLoop::runUntilIdle();
    EXPECT_EQ(count, 1); // the missed fires are merged into one
    RunLoop::advance(2);
    // The merged fire does not shift the schedule: the next ones come at 6 and 7, which makes 3.
    EXPECT_EQ(count, 3);
}

TEST(RunLoopOrderTests, MainQueueWorkAlsoRunsWhileTracking) {
    RunLoop::main().setCurrentMode(RunLoopMode::Tracking);
    bool ran = false;
    DispatchQueue::main()->async([&] { ran = true; });
    RunLoop::runUntilIdle();
    EXPECT_TRUE(ran);
}

TEST(RunLoopOrderTests, WorkQueuedByMainQueueWorkRunsInTheNextTurn) {
    std::vector<std::string> order;
    addObserver(RunLoopActivity::BeforeWaiting, 0, [&] { order.push_back("before waiting"); });
    DispatchQueue::main()->async([&] {
        // The inner block is added while the queue is being worked off. The turn takes only what
        // was there when it began, so the observers get their call between the two blocks.
        order.push_back("first");
        DispatchQueue::main()->async([&] { order.push_back("queued by first"); });
    });
    RunLoop::runUntilIdle();
    EXPECT_EQ(order,
              (std::vector<std::string>{"first", "before waiting", "queued by first", "before waiting"}));
}

TEST(RunLoopOrderTests, ObserversRunByOrderThenInTheOrderAdded) {
    std::vector<std::string> order;
    addObserver(RunLoopActivity::BeforeWaiting, 2000000, [&] { order.push_back("commit"); });
    addObserver(RunLoopActivity::BeforeWaiting, 0, [&] { order.push_back("layout a"); });
    addObserver(RunLoopActivity::BeforeWaiting, 0, [&] { order.push_back("layout b"); });
    // Added last with the lowest order, so it has to overtake all the others. The two layout
    // observers share an order and keep the sequence in which they were added.
    addObserver(RunLoopActivity::BeforeWaiting, -5, [&] { order.push_back("early"); });
    RunLoop::runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "layout a", "layout b", "commit"}));
}

TEST(RunLoopOrderTests, ActivitiesOfARunComeInTheirOrder) {
    std::vector<RunLoopActivities> seen;
    auto observer = std::make_shared<RunLoopObserver>(
        RunLoopActivity::AllActivities, true, 0,
        [&](RunLoopObserver&, RunLoopActivities activity) { seen.push_back(activity); });
    RunLoop::main().addObserverForMode(observer, RunLoopMode::Default);
    addTimer(1, false, [] {});

    RunLoop::advance(1);

    using A = RunLoopActivity;
    // The first turn finds nothing due and waits; the clock then moves to 1 and AfterWaiting leads
    // into the second turn, where the timer fires. Entry and Exit frame the whole run, not each
    // turn.
    EXPECT_EQ(seen, (std::vector<RunLoopActivities>{A::Entry, A::BeforeTimers, A::BeforeSources,
                                                    A::BeforeWaiting, A::AfterWaiting, A::BeforeTimers,
                                                    A::BeforeSources, A::BeforeWaiting, A::Exit}));
}

TEST(RunLoopOrderTests, ObserverThatDoesNotRepeatIsCalledOnce) {
    int calls = 0;
    auto observer = std::make_shared<RunLoopObserver>(RunLoopActivity::BeforeWaiting, false, 0,
                                                      [&](RunLoopObserver&, RunLoopActivities) { ++calls; });
    RunLoop::main().addObserverForMode(observer, RunLoopMode::Common);
    RunLoop::runUntilIdle();
    RunLoop::runUntilIdle();
    EXPECT_EQ(calls, 1);
    // A one-time observer is invalidated by its call, so the second run cannot reach it.
    EXPECT_FALSE(observer->isValid());
}

TEST(RunLoopOrderTests, AdvanceToNextEventStopsAtTheNextDueEvent) {
    TimeInterval start = TestEnvironment::clock().mediaTime();
    bool fired = false;
    addTimer(4, false, [&] { fired = true; });
    // Moves the clock just as far as the next event and runs it. The result is true if there was
    // one, and the second call below finds none left.
    EXPECT_TRUE(RunLoop::advanceToNextEvent());
    EXPECT_TRUE(fired);
    EXPECT_DOUBLE_EQ(TestEnvironment::clock().mediaTime() - start, 4);
    EXPECT_FALSE(RunLoop::advanceToNextEvent());
}

TEST(RunLoopOrderTests, RunOnTheVirtualClockEndsWhenStoppedOrWhenNothingIsLeft) {
    int count = 0;
    addTimer(1, true, [&] {
        if (++count == 3) {
            // The timer repeats without end, so the run would not return by itself.
            RunLoop::main().stop();
        }
    });
    RunLoop::main().run();
    EXPECT_EQ(count, 3);

    TimeInterval start = TestEnvironment::clock().mediaTime();
    RunLoop::main().runUntil(Date::now().dateByAddingTimeInterval(2.5));
    // The timer outlives the stop. From 3 the run goes to 5.5 and meets the fires at 4 and 5, then
    // the clock moves on to the limit.
    EXPECT_EQ(count, 5);
    EXPECT_DOUBLE_EQ(TestEnvironment::clock().mediaTime() - start, 2.5);
}

TEST(RunLoopOrderTests, WorkThatNeverLetsTheLoopIdleIsReported) {
    auto queue = DispatchQueue::serial("serial");
    // Each run queues the block again, so there is always work and the loop cannot become idle.
    // The function is captured by reference because it has to name itself.
    std::function<void()> again = [&] { queue->async(again); };
    queue->async(again);
    // Raises after a while instead of spinning forever.
    EXPECT_THROW(RunLoop::runUntilIdle(), InternalInconsistencyException);
}

TEST(RunLoopOrderTests, TheMainLoopTurnsOnlyForItsOwnWorkAfterTheFirstTurnOfARun) {
    int turns = 0;
    addObserver(RunLoopActivity::BeforeWaiting, 0, [&] { ++turns; });
    auto queue = DispatchQueue::serial("worker");
    int workerRuns = 0;
    queue->after(1, [&] { ++workerRuns; });
    queue->after(2, [&] { ++workerRuns; });
    addTimer(3, false, [] {});

    // The clock stops at 1 and 2 for the worker and at 3 for the timer, then goes on to 5.
    // Observers tied to a turn, such as the one counting here, are not called for the worker's
    // stops.
    RunLoop::advance(5);

    EXPECT_EQ(workerRuns, 2);
    // The run's own first turn and the timer's; neither the worker's stops nor the end turn it.
    EXPECT_EQ(turns, 2);

    RunLoop::runUntilIdle();
    // Code that relies on work before waiting can thus count on one pass for each run, even with
    // empty queues.
    EXPECT_EQ(turns, 3) << "a run with nothing due still turns once";
}
