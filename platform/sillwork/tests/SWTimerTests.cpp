#include "sillwork/SWTimer.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/DispatchTime.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Times = std::vector<TimeInterval>;

TimeInterval now() {
    return TestEnvironment::clock().mediaTime();
}

struct ScheduleCase {
    std::string label;
    std::function<void(SWTimer&, SWTimer::Handler)> schedule;
    TimeInterval advanceBy;
    Times expectedFires;
    bool scheduledAfter;
};

TEST(SWTimerTests, FiresAtItsTimesOnTheMainQueue) {
    const std::vector<ScheduleCase> cases = {
        {"one-shot",
         [](SWTimer& timer, auto handler) {
             timer.scheduleWithFireIntervalQueueHandler(1.0, DispatchQueue::main(), std::move(handler));
         },
         5.0,
         {1.0},
         false},
        {"one-shot at once",
         [](SWTimer& timer, auto handler) {
             timer.scheduleWithFireIntervalQueueHandler(0, DispatchQueue::main(), std::move(handler));
         },
         5.0,
         {0.0},
         false},
        {"one-shot in the past fires at once",
         [](SWTimer& timer, auto handler) {
             timer.scheduleWithFireIntervalQueueHandler(-3, DispatchQueue::main(), std::move(handler));
         },
         5.0,
         {0.0},
         false},
        {"repeating",
         [](SWTimer& timer, auto handler) {
             timer.scheduleRepeatingWithFireIntervalRepeatIntervalQueueHandler(
                 0.5, 1.0, DispatchQueue::main(), std::move(handler));
         },
         3.0,
         {0.5, 1.5, 2.5},
         true},
        {"sampling every 0.05 s",
         [](SWTimer& timer, auto handler) {
             timer.scheduleRepeatingWithFireIntervalRepeatIntervalQueueHandler(
                 0.05, 0.05, DispatchQueue::main(), std::move(handler));
         },
         0.2,
         {0.05, 0.1, 0.15, 0.2},
         true},
    };
    for (const ScheduleCase& row : cases) {
        SCOPED_TRACE(row.label);
        auto timer = std::make_shared<SWTimer>("test");
        const TimeInterval start = now();
        Times fires;
        row.schedule(*timer, [&](SWTimer& fired) {
            EXPECT_EQ(&fired, timer.get());
            EXPECT_TRUE(DispatchQueue::isMainThread());
            fires.push_back(now() - start);
        });
        EXPECT_TRUE(timer->isScheduled());
        EXPECT_TRUE(fires.empty()) << "never inside the call";
        RunLoop::advance(row.advanceBy);
        ASSERT_EQ(fires.size(), row.expectedFires.size());
        for (std::size_t i = 0; i < fires.size(); ++i) {
            EXPECT_NEAR(fires[i], row.expectedFires[i], 1e-6);
        }
        EXPECT_EQ(timer->isScheduled(), row.scheduledAfter);
        timer->cancel();
    }
}

TEST(SWTimerTests, AOneShotTimerDoesNotFireBeforeItsTime) {
    auto timer = std::make_shared<SWTimer>("slowPress");
    int fires = 0;
    timer->scheduleWithFireIntervalQueueHandler(0.4, DispatchQueue::main(), [&](SWTimer&) { ++fires; });
    RunLoop::advance(0.399);
    EXPECT_EQ(fires, 0);
    RunLoop::advance(0.001);
    EXPECT_EQ(fires, 1);
    RunLoop::advance(10);
    EXPECT_EQ(fires, 1);
}

TEST(SWTimerTests, RunsOnTheQueueItWasScheduledOn) {
    auto queue = DispatchQueue::serial("com.orvane.test.timerqueue");
    auto timer = std::make_shared<SWTimer>("background");
    bool onQueue = false;
    timer->scheduleWithFireIntervalQueueHandler(
        1, queue, [&](SWTimer&) { onQueue = queue->isCurrent() && !DispatchQueue::isMainThread(); });
    RunLoop::advance(1);
    EXPECT_TRUE(onQueue);
}

TEST(SWTimerTests, CancellingStopsTheTimerAndReleasesTheHandler) {
    auto timer = std::make_shared<SWTimer>("cancelled");
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watched = captured;
    int fires = 0;
    timer->scheduleRepeatingWithFireIntervalRepeatIntervalQueueHandler(
        1, 1, DispatchQueue::main(), [&fires, captured](SWTimer&) { ++fires; });
    captured.reset();
    RunLoop::advance(2);
    EXPECT_EQ(fires, 2);

    timer->cancel();
    EXPECT_FALSE(timer->isScheduled());
    EXPECT_TRUE(watched.expired());
    RunLoop::advance(5);
    EXPECT_EQ(fires, 2);
    timer->invalidate();
}

TEST(SWTimerTests, AFireAlreadyDueButNotYetRunIsDroppedByCancel) {
    auto timer = std::make_shared<SWTimer>("raced");
    int fires = 0;
    std::shared_ptr<SWTimer> other = std::make_shared<SWTimer>("other");
    // Both fall due at the same instant; the first one's handler cancels the second.
    timer->scheduleWithFireIntervalQueueHandler(1, DispatchQueue::main(), [&](SWTimer&) { other->cancel(); });
    other->scheduleWithFireIntervalQueueHandler(1, DispatchQueue::main(), [&](SWTimer&) { ++fires; });
    RunLoop::advance(1);
    EXPECT_EQ(fires, 0);
}

TEST(SWTimerTests, SchedulingAgainReplacesTheEarlierSchedule) {
    auto timer = std::make_shared<SWTimer>("replaced");
    Times fires;
    std::vector<std::string> which;
    const TimeInterval start = now();
    timer->scheduleWithFireIntervalQueueHandler(1, DispatchQueue::main(),
                                                [&](SWTimer&) { which.push_back("first"); });
    RunLoop::advance(0.5);
    timer->scheduleWithFireIntervalQueueHandler(2, DispatchQueue::main(), [&](SWTimer&) {
        which.push_back("second");
        fires.push_back(now() - start);
    });
    RunLoop::advance(5);
    EXPECT_EQ(which, std::vector<std::string>({"second"}));
    ASSERT_EQ(fires.size(), 1u);
    EXPECT_NEAR(fires[0], 2.5, 1e-6);
}

TEST(SWTimerTests, AOneShotHandlerMayScheduleItsTimerAgain) {
    auto timer = std::make_shared<SWTimer>("again");
    int fires = 0;
    std::function<void(SWTimer&)> handler = [&](SWTimer& fired) {
        EXPECT_FALSE(fired.isScheduled());
        if (++fires < 3) {
            fired.scheduleWithFireIntervalQueueHandler(1, DispatchQueue::main(), handler);
        }
    };
    timer->scheduleWithFireIntervalQueueHandler(1, DispatchQueue::main(), handler);
    RunLoop::advance(10);
    EXPECT_EQ(fires, 3);
    EXPECT_FALSE(timer->isScheduled());
}

TEST(SWTimerTests, ARepeatingHandlerMayCancelItsTimer) {
    auto timer = std::make_shared<SWTimer>("selfCancelling");
    int fires = 0;
    timer->scheduleRepeatingWithFireIntervalRepeatIntervalQueueHandler(1, 1, DispatchQueue::main(),
                                                                       [&](SWTimer& t) {
                                                                           if (++fires == 2) {
                                                                               t.cancel();
                                                                           }
                                                                       });
    RunLoop::advance(10);
    EXPECT_EQ(fires, 2);
}

TEST(SWTimerTests, DroppingTheTimerStopsIt) {
    auto timer = std::make_shared<SWTimer>("dropped");
    int fires = 0;
    timer->scheduleWithFireIntervalQueueHandler(1, DispatchQueue::main(), [&](SWTimer&) { ++fires; });
    timer.reset();
    RunLoop::advance(2);
    EXPECT_EQ(fires, 0);
}

TEST(SWTimerTests, TheDescriptionSaysWhetherItIsScheduled) {
    auto timer = std::make_shared<SWTimer>("chargingViewControllerTimer");
    EXPECT_NE(timer->description().find("identifier = chargingViewControllerTimer; scheduled = NO"),
              std::string::npos)
        << timer->description();
    timer->scheduleRepeatingWithFireIntervalRepeatIntervalQueueHandler(1, 2, DispatchQueue::main(),
                                                                       [](SWTimer&) {});
    EXPECT_NE(timer->description().find("scheduled = YES; repeatInterval = 2"), std::string::npos)
        << timer->description();
}

TEST(SWTimerTests, MisuseIsRefused) {
    auto timer = std::make_shared<SWTimer>("misused");
    auto noop = [](SWTimer&) {};
    EXPECT_THROW(timer->scheduleWithFireIntervalQueueHandler(1, nullptr, noop),
                 InternalInconsistencyException);
    EXPECT_THROW(timer->scheduleWithFireIntervalQueueHandler(1, DispatchQueue::main(), nullptr),
                 InternalInconsistencyException);
    EXPECT_THROW(timer->scheduleWithFireIntervalQueueHandler(std::nan(""), DispatchQueue::main(), noop),
                 InternalInconsistencyException);
    for (TimeInterval interval : {0.0, -1.0, DispatchTimeForever}) {
        EXPECT_THROW(timer->scheduleRepeatingWithFireIntervalRepeatIntervalQueueHandler(
                         1, interval, DispatchQueue::main(), noop),
                     InternalInconsistencyException);
    }
    SWTimer unshared("unshared");
    EXPECT_THROW(unshared.scheduleWithFireIntervalQueueHandler(1, DispatchQueue::main(), noop),
                 InternalInconsistencyException);
    EXPECT_FALSE(timer->isScheduled());
}

} // namespace
