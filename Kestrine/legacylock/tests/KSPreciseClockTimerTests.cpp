#include "legacylock/KSPreciseClockTimer.h"

#include "dispatch/RunLoop.h"
#include "foundation/TimeZone.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr TimeInterval kFrame = 1.0 / 60;

// The test clock starts on a whole minute; moves it to `seconds` past one.
void setWallClockToSecondsPastMinute(double seconds) {
    const double now = TestEnvironment::clock().now().timeIntervalSince1970();
    const double minuteStart = now - std::fmod(now, 60);
    TestEnvironment::clock().setWallClock(Date::withTimeIntervalSince1970(minuteStart + seconds));
}

struct Recorder {
    std::shared_ptr<std::vector<Date>> dates = std::make_shared<std::vector<Date>>();
    KSPreciseClockTimer::Handler handler() {
        return [dates = dates](Date now) { dates->push_back(now); };
    }
    std::size_t count() const { return dates->size(); }
};

class KSPreciseClockTimerTests : public testing::Test {
protected:
    std::shared_ptr<KSPreciseClockTimer> timer = KSPreciseClockTimer::sharedInstance();
};

TEST_F(KSPreciseClockTimerTests, FirstClientFiresWithinAFrameAndLaterOnesWaitForTheMinute) {
    setWallClockToSecondsPastMinute(10);
    Recorder first;
    const auto firstToken = timer->startMinuteUpdatesWithHandler(first.handler());
    EXPECT_TRUE(timer->hasDisplayLink());
    RunLoop::advance(kFrame);
    ASSERT_EQ(first.count(), 1u);
    // Read through now(): 0.05 s ahead of the wall clock.
    EXPECT_NEAR(first.dates->front().timeIntervalSinceDate(TestEnvironment::clock().now()), 0.05, 1e-6);
    EXPECT_EQ(timer->frameInterval(), 4) << "between minute changes the link idles at a quarter of the frame rate";

    RunLoop::advance(5);
    Recorder second;
    const auto secondToken = timer->startMinuteUpdatesWithHandler(second.handler());
    RunLoop::advance(40);
    EXPECT_EQ(first.count(), 1u);
    EXPECT_EQ(second.count(), 0u) << "a client joining a running link waits for the next minute";

    // 55 s past: the change comes within the last 2/15 s, ticking every frame.
    RunLoop::advance(4.9);
    EXPECT_EQ(timer->frameInterval(), 1);
    EXPECT_EQ(first.count(), 1u);
    RunLoop::advance(0.2);
    EXPECT_EQ(first.count(), 2u);
    EXPECT_EQ(second.count(), 1u);
    RunLoop::advance(0.1);
    EXPECT_EQ(timer->frameInterval(), 4) << "back to idling after the change";

    timer->stopMinuteUpdatesForToken(firstToken);
    timer->stopMinuteUpdatesForToken(secondToken);
    EXPECT_FALSE(timer->hasDisplayLink());
}

TEST_F(KSPreciseClockTimerTests, AFreshStartAfterTheLastClientLeftFiresOnTheNextFrame) {
    setWallClockToSecondsPastMinute(10);
    Recorder first;
    const auto firstToken = timer->startMinuteUpdatesWithHandler(first.handler());
    timer->stopMinuteUpdatesForToken(firstToken + 1000);
    RunLoop::advance(kFrame);
    EXPECT_EQ(first.count(), 1u) << "an unknown token changes nothing";
    timer->stopMinuteUpdatesForToken(firstToken);
    EXPECT_FALSE(timer->hasDisplayLink());

    Recorder again;
    const auto token = timer->startMinuteUpdatesWithHandler(again.handler());
    EXPECT_EQ(token, firstToken + 1) << "tokens are never reused";
    RunLoop::advance(kFrame);
    EXPECT_EQ(again.count(), 1u);
    timer->stopMinuteUpdatesForToken(token);
}

TEST_F(KSPreciseClockTimerTests, ATimeZoneChangeThatMovesTheHourFiresAtOnce) {
    setWallClockToSecondsPastMinute(10);
    Recorder recorder;
    const auto token = timer->startMinuteUpdatesWithHandler(recorder.handler());
    RunLoop::advance(kFrame);
    ASSERT_EQ(recorder.count(), 1u);
    TimeZone::setSystemTimeZone(*TimeZone::withName("GMT+01:00"));
    RunLoop::advance(0.1);
    EXPECT_EQ(recorder.count(), 2u);
    timer->stopMinuteUpdatesForToken(token);
}

TEST_F(KSPreciseClockTimerTests, AHandlerMayStopItselfWhileTheTimerCallsIt) {
    setWallClockToSecondsPastMinute(10);
    auto calls = std::make_shared<int>(0);
    auto token = std::make_shared<KSPreciseClockTimer::Token>();
    *token = timer->startMinuteUpdatesWithHandler([this, calls, token](Date) {
        ++*calls;
        timer->stopMinuteUpdatesForToken(*token);
    });
    RunLoop::advance(kFrame);
    EXPECT_EQ(*calls, 1);
    EXPECT_FALSE(timer->hasDisplayLink());
    Recorder next;
    const auto nextToken = timer->startMinuteUpdatesWithHandler(next.handler());
    RunLoop::advance(kFrame);
    EXPECT_EQ(next.count(), 1u) << "the timer forgot the minute it last saw";
    timer->stopMinuteUpdatesForToken(nextToken);
}

} // namespace
