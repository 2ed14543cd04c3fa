#include "base/KSShellServices.h"
#include "legacylock/KSPreciseClockTimer.h"

#include "base/KSNotifications.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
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
    std::shared_ptr<KSPreciseClockTimer> timer = KSShellServices::current().lock().preciseClockTimer();
};

TEST_F(KSPreciseClockTimerTests, FirstClientFiresAtOnceAndLaterOnesWaitForTheMinute) {
    setWallClockToSecondsPastMinute(10);
    Recorder first;
    const Date registered = TestEnvironment::clock().now();
    const auto firstToken = timer->startMinuteUpdatesWithHandler(first.handler());
    EXPECT_TRUE(timer->isRunning());
    RunLoop::advance(kFrame);
    ASSERT_EQ(first.count(), 1u);
    // On the turn it was registered, read through now(): 0.05 s ahead of the wall clock.
    EXPECT_NEAR(first.dates->front().timeIntervalSinceDate(registered), 0.05, 1e-6);
    // Nothing runs until the minute shown changes, 0.05 s before the wall clock's.
    ASSERT_TRUE(timer->nextFireDate());
    EXPECT_NEAR(timer->nextFireDate()->timeIntervalSinceDate(TestEnvironment::clock().now()), 50 - kFrame - 0.05,
                0.01);

    RunLoop::advance(5);
    Recorder second;
    const auto secondToken = timer->startMinuteUpdatesWithHandler(second.handler());
    RunLoop::advance(44.8);
    EXPECT_EQ(first.count(), 1u);
    EXPECT_EQ(second.count(), 0u) << "a client joining a running timer waits for the next minute";

    RunLoop::advance(0.2);
    EXPECT_EQ(first.count(), 2u);
    EXPECT_EQ(second.count(), 1u);
    const double shownSeconds = std::fmod(first.dates->back().timeIntervalSince1970(), 60);
    EXPECT_LT(shownSeconds, 0.01) << "the tick lands at the start of the minute shown";
    RunLoop::advance(59.9);
    EXPECT_EQ(first.count(), 2u) << "a minute passes without a tick";
    RunLoop::advance(0.2);
    EXPECT_EQ(first.count(), 3u);

    timer->stopMinuteUpdatesForToken(firstToken);
    timer->stopMinuteUpdatesForToken(secondToken);
    EXPECT_FALSE(timer->isRunning());
    EXPECT_FALSE(timer->nextFireDate());
}

TEST_F(KSPreciseClockTimerTests, AFreshStartAfterTheLastClientLeftFiresOnTheNextFrame) {
    setWallClockToSecondsPastMinute(10);
    Recorder first;
    const auto firstToken = timer->startMinuteUpdatesWithHandler(first.handler());
    timer->stopMinuteUpdatesForToken(firstToken + 1000);
    RunLoop::advance(kFrame);
    EXPECT_EQ(first.count(), 1u) << "an unknown token changes nothing";
    timer->stopMinuteUpdatesForToken(firstToken);
    EXPECT_FALSE(timer->isRunning());

    Recorder again;
    const auto token = timer->startMinuteUpdatesWithHandler(again.handler());
    EXPECT_EQ(token, firstToken + 1) << "tokens are never reused";
    RunLoop::advance(kFrame);
    EXPECT_EQ(again.count(), 1u);
    timer->stopMinuteUpdatesForToken(token);
}

TEST_F(KSPreciseClockTimerTests, ATimeChangeTheSystemAnnouncesIsShownAtOnce) {
    setWallClockToSecondsPastMinute(10);
    Recorder recorder;
    const auto token = timer->startMinuteUpdatesWithHandler(recorder.handler());
    RunLoop::advance(kFrame);
    ASSERT_EQ(recorder.count(), 1u);

    // A new time zone moves the hour.
    TimeZone::setSystemTimeZone(*TimeZone::withName("GMT+01:00"));
    NotificationCenter::defaultCenter()->post(std::string(KSSignificantTimeChangedNotification));
    RunLoop::advance(kFrame);
    EXPECT_EQ(recorder.count(), 2u);

    // The wall clock set to another minute: the timer set for the old minute's end waits for the new one's.
    setWallClockToSecondsPastMinute(70);
    NotificationCenter::defaultCenter()->post(std::string(KSSignificantTimeChangedNotification));
    RunLoop::advance(kFrame);
    EXPECT_EQ(recorder.count(), 3u);
    ASSERT_TRUE(timer->nextFireDate());
    EXPECT_NEAR(timer->nextFireDate()->timeIntervalSinceDate(TestEnvironment::clock().now()), 50 - kFrame - 0.05,
                0.01);

    // An announcement that changes nothing shown calls no handler.
    NotificationCenter::defaultCenter()->post(std::string(KSSignificantTimeChangedNotification));
    RunLoop::advance(kFrame);
    EXPECT_EQ(recorder.count(), 3u);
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
    EXPECT_FALSE(timer->isRunning());
    Recorder next;
    const auto nextToken = timer->startMinuteUpdatesWithHandler(next.handler());
    RunLoop::advance(kFrame);
    EXPECT_EQ(next.count(), 1u) << "the timer forgot the minute it last saw";
    timer->stopMinuteUpdatesForToken(nextToken);
}

} // namespace
