/*
 * Checks how run loop timers fire, end and refuse bad arguments, on a clock that moves only when a
 * test moves it. Each firing test puts a timer on the main loop in the default mode, then drives
 * time with RunLoop::advance and reads a counter that the callback raised. Two tests move the wall
 * clock alone, to show that timers do not follow it.
 */
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// The callback holds `count` by reference, so the caller's counter must outlive the timer's last
// firing. Callers may drop the returned pointer: the loop keeps a scheduled timer alive.
std::shared_ptr<RunLoopTimer> scheduleCounting(TimeInterval interval, bool repeats, int& count) {
    auto timer = RunLoopTimer::withTimeInterval(interval, repeats, [&count](RunLoopTimer&) { ++count; });
    RunLoop::main().addTimerForMode(timer, RunLoopMode::Default);
    return timer;
}

} // namespace

TEST(RunLoopTimerTests, TimerInvalidatedInsideItsOwnCallbackFiresNoMore) {
    int count = 0;
    // The callback reaches its timer through `self`, so it need not capture the shared pointer.
    // Ten seconds at an interval of 1 leave room for more firings, so a count of 3 shows that
    // invalidating took hold.
    auto timer = RunLoopTimer::withTimeInterval(1, true, [&](RunLoopTimer& self) {
        if (++count == 3) {
            self.invalidate();
        }
    });
    RunLoop::main().addTimerForMode(timer, RunLoopMode::Default);
    RunLoop::advance(10);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(timer->isValid());
}

TEST(RunLoopTimerTests, TimerThatDoesNotRepeatIsInvalidatedWhenItFires) {
    int count = 0;
    auto timer = scheduleCounting(2, false, count);
    // Stops at second 1, short of the interval of 2; the next advance passes it and leaves time in
    // which a repeat would show.
    RunLoop::advance(1);
    EXPECT_TRUE(timer->isValid());
    RunLoop::advance(9);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(timer->isValid());
}

TEST(RunLoopTimerTests, InvalidatedTimerNeverFiresAndReleasesItsBlock) {
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    auto timer = RunLoopTimer::withTimeInterval(1, false, [held](RunLoopTimer&) { ++*held; });
    // Leaves the block's copy as the sole owner, so `watch` expires exactly when the timer lets go
    // of its block.
    held.reset();
    RunLoop::main().addTimerForMode(timer, RunLoopMode::Default);
    timer->invalidate();
    EXPECT_TRUE(watch.expired());
    RunLoop::advance(5);
}

TEST(RunLoopTimerTests, SleepMovesTheWallClockButNotTimers) {
    int count = 0;
    scheduleCounting(5, false, count);
    Date wallBefore = Date::now();
    TimeInterval mediaBefore = TestEnvironment::clock().mediaTime();

    TestEnvironment::clock().sleep(3600);
    // Gives a timer that wrongly followed the wall clock its chance to fire before the count is
    // read.
    RunLoop::runUntilIdle();

    EXPECT_EQ(count, 0);
    EXPECT_DOUBLE_EQ(TestEnvironment::clock().mediaTime(), mediaBefore);
    EXPECT_DOUBLE_EQ(Date::now().timeIntervalSinceDate(wallBefore), 3600);
    RunLoop::advance(5);
    EXPECT_EQ(count, 1);
}

TEST(RunLoopTimerTests, WallClockJumpDoesNotFireTimers) {
    int count = 0;
    scheduleCounting(5, false, count);
    TestEnvironment::clock().jumpWallClock(86400);
    RunLoop::runUntilIdle();
    EXPECT_EQ(count, 0);
    RunLoop::advance(5);
    EXPECT_EQ(count, 1);
}

TEST(RunLoopTimerTests, FireDateIsTakenAsSecondsFromNow) {
    Date fireDate = Date::now().dateByAddingTimeInterval(90);
    int count = 0;
    auto timer = RunLoopTimer::withFireDate(fireDate, 0, false, [&](RunLoopTimer&) { ++count; });
    RunLoop::main().addTimerForMode(timer, RunLoopMode::Default);
    EXPECT_DOUBLE_EQ(timer->fireDate().timeIntervalSinceDate(fireDate), 0);

    RunLoop::advance(89);
    EXPECT_EQ(count, 0);
    RunLoop::advance(1);
    EXPECT_EQ(count, 1);
}

TEST(RunLoopTimerTests, RepeatingTimerNeedsAPositiveInterval) {
    EXPECT_THROW(RunLoopTimer::withTimeInterval(0, true, [](RunLoopTimer&) {}),
                 InternalInconsistencyException);
    EXPECT_THROW(RunLoopTimer::withTimeInterval(1, true, nullptr), InternalInconsistencyException);
}
