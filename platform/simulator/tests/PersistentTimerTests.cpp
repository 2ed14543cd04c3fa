/*
 * Moves the test clock by hand and checks that PersistentTimer goes by its wall-clock date, time
 * asleep included. scheduleCounting arms a timer that counts its firings; after a sleep a test
 * calls wake() and then runs the loop, before it looks at the count.
 */
#include "power/PersistentTimer.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "power/SystemPower.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The handler keeps a reference to `count`, so the counter has to outlive the timer; the tests
// declare it first.
std::shared_ptr<PersistentTimer> scheduleCounting(TimeInterval fromNow, int& count) {
    auto timer = std::make_shared<PersistentTimer>(Date::now().dateByAddingTimeInterval(fromNow), "TestReminder",
                                                   PersistentTimer::Options{},
                                                   [&count](PersistentTimer&) { ++count; });
    timer->scheduleInRunLoop(RunLoop::main());
    return timer;
}

// Sends the power-on message by hand, as the tests do after putting the clock to sleep.
void wake() {
    SystemPower::sharedInstance()->sendMessage(kSystemPowerMessageSystemHasPoweredOn);
}

} // namespace

TEST(PersistentTimerTests, FiresOnceAtItsDateAndNotBefore) {
    int count = 0;
    const auto timer = scheduleCounting(3600, count);
    RunLoop::advance(3599);
    EXPECT_EQ(count, 0);
    RunLoop::advance(1);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(timer->isValid());
    RunLoop::advance(7200);
    EXPECT_EQ(count, 1);
}

TEST(PersistentTimerTests, ADatePassedAsleepFiresOnTheWakeAndOneStillAheadWaitsOnlyTheRest) {
    int passed = 0;
    int ahead = 0;
    const auto soon = scheduleCounting(600, passed);
    const auto later = scheduleCounting(4 * 3600, ahead);
    // After three hours asleep the 600-second date has passed, and the four-hour one has 3600
    // seconds left.
    TestEnvironment::clock().sleep(3 * 3600);
    wake();
    RunLoop::runUntilIdle();
    EXPECT_EQ(passed, 1) << "asleep past its date: fired on the wake, never woke the device";
    EXPECT_EQ(ahead, 0);
    RunLoop::advance(3600 - 1);
    EXPECT_EQ(ahead, 0);
    RunLoop::advance(1);
    EXPECT_EQ(ahead, 1) << "at its wall-clock date, not four hours of awake time later";
}

TEST(PersistentTimerTests, TheWallClockSetBackDelaysItAndAnInvalidatedOneNeverFires) {
    int count = 0;
    const auto timer = scheduleCounting(60, count);
    // Set back 30 seconds, the clock needs 90 seconds to reach the date: 60 are too few, and 30
    // more make it.
    TestEnvironment::clock().jumpWallClock(-30);
    RunLoop::advance(60);
    EXPECT_EQ(count, 0) << "never before its date";
    RunLoop::advance(30);
    EXPECT_EQ(count, 1);

    int cancelled = 0;
    const auto other = scheduleCounting(60, cancelled);
    other->invalidate();
    TestEnvironment::clock().sleep(120);
    wake();
    RunLoop::advance(120);
    EXPECT_EQ(cancelled, 0);
}
