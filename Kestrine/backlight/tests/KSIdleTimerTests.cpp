/*
 * Runs the idle timers against the one shared server timer, on a run loop whose clock the tests
 * move by hand. A test builds a timer, gives it the recorder as delegate, resets it, then advances
 * time or sends a touch and compares the ordered list of reports. The reset is what sets the
 * server's mode and starts the reports, so the delegate has to be attached first. The server
 * outlives a test's own timers, so a mode read from it is that of the latest reset, whichever
 * timer made it.
 */
#include "backlight/KSAutomaticIdleTimer.h"
#include "backlight/KSCompoundIdleTimer.h"
#include "backlight/KSDisabledIdleTimer.h"
#include "backlight/KSManualIdleTimer.h"
#include "backlight/KSUserEventInterface.h"
#include "backlight/KSWarningIdleTimer.h"
#include "base/KSShellServices.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "rearward/RWSUserEventTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes down what a timer reports, with the interval of the reporting timer.
class Recorder final : public KSCompoundIdleTimerDelegate {
public:
    void idleTimerDidRefresh(KSIdleTimer&) override { events.push_back("refresh"); }
    void idleTimerDidExpire(KSIdleTimer&) override { events.push_back("expire"); }
    void idleTimerDidReceiveUserEvent(KSIdleTimer&) override { events.push_back("event"); }
    void idleTimerDidWarn(KSIdleTimer&) override { events.push_back("warn"); }
    void compoundTimerWillMoveFromIndexToIndex(KSCompoundIdleTimer&, std::uint64_t from, std::uint64_t to) override {
        events.push_back("will " + std::to_string(from) + "->" + std::to_string(to));
    }
    void compoundTimerDidMoveFromIndexToIndex(KSCompoundIdleTimer&, std::uint64_t from, std::uint64_t to) override {
        events.push_back("did " + std::to_string(from) + "->" + std::to_string(to));
    }

    // Hands over the log and leaves it empty, so each expectation sees only what was reported
    // since the previous take.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

std::shared_ptr<RWSUserEventTimer> server() { return RWSUserEventTimer::sharedInstance(); }

// The run loop is drained after the event is noted, so that whatever the event queued has reached
// the recorder before the caller checks it.
void touch() {
    server()->noteUserEvent();
    RunLoop::runUntilIdle();
}

class KSIdleTimerTests : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so the log starts empty; the server
    // is not part of the fixture and keeps its state.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(KSIdleTimerTests, DisabledTimerSwitchesTheServerOffAndStillRefreshes) {
    // Arms the server beforehand, so the Off read below has to come from the disabled timer's
    // reset and not from an earlier state.
    server()->resetWithModeInterval(2, 10);
    const auto timer = std::make_shared<KSDisabledIdleTimer>();
    timer->setDelegate(recorder);
    timer->reset();
    EXPECT_EQ(server()->mode(), RWSUserEventTimerMode::Off);
    EXPECT_EQ(recorder->take(), Events{"refresh"});
    // An hour passes and a touch arrives; neither an expiry nor an event may follow from a
    // disabled timer.
    RunLoop::advance(3600);
    touch();
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(KSIdleTimerTests, ManualTimerExpiresOnAbsenceAndReportsPresence) {
    EXPECT_DOUBLE_EQ(KSManualIdleTimer().interval(), -1);
    const auto timer = std::make_shared<KSManualIdleTimer>(5);
    timer->setDelegate(recorder);
    timer->reset();
    EXPECT_EQ(server()->mode(), RWSUserEventTimerMode::Presence);
    EXPECT_EQ(recorder->take(), Events{"refresh"});
    touch();
    EXPECT_EQ(recorder->take(), Events{"event"});
    RunLoop::advance(5.1);
    EXPECT_EQ(recorder->take(), Events{"expire"});
}

TEST_F(KSIdleTimerTests, AutomaticTimerIdlesRefreshesAndReportsEveryUserEvent) {
    // The first argument picks the server mode: 0 gives Idle here, and 1 gives
    // IdleSinceLastUserEvent at the end of this test. The second is the interval in seconds.
    const auto timer = std::make_shared<KSAutomaticIdleTimer>(0, 4, true);
    timer->setDelegate(recorder);
    timer->reset();
    EXPECT_EQ(server()->mode(), RWSUserEventTimerMode::Idle);
    EXPECT_EQ(recorder->take(), Events{"refresh"});
    touch();
    touch();
    EXPECT_EQ(recorder->take(), (Events{"event", "event"})) << "each event re-asks for the next one";
    RunLoop::advance(4.1);
    EXPECT_EQ(recorder->take(), Events{"expire"});
    touch();
    // The same touch that gave only "event" before the expiry now gives a refresh as well, because
    // the timer had already expired.
    EXPECT_EQ(recorder->take(), (Events{"event", "refresh"}));

    // This timer is a temporary and is gone after the statement, yet the mode it set stays on the
    // server, which is what the next line reads.
    std::make_shared<KSAutomaticIdleTimer>(1, 4, false)->reset();
    EXPECT_EQ(server()->mode(), RWSUserEventTimerMode::IdleSinceLastUserEvent);
}

TEST_F(KSIdleTimerTests, OnlyTheTimerResetLastHearsTheServer) {
    const auto first = std::make_shared<KSAutomaticIdleTimer>(0, 3, false);
    const auto second = std::make_shared<KSAutomaticIdleTimer>(0, 3, false);
    const auto other = std::make_shared<Recorder>();
    first->setDelegate(other);
    second->setDelegate(recorder);
    first->reset();
    second->reset();
    // Both resets have logged by now; the logs are emptied so that only the expiry counts.
    other->take();
    recorder->take();
    // Both timers have a 3 s interval, so at 3.1 s either would be due, but only the one reset
    // later may report.
    RunLoop::advance(3.1);
    EXPECT_TRUE(other->events.empty());
    EXPECT_EQ(recorder->take(), Events{"expire"});
}

TEST_F(KSIdleTimerTests, InterfaceMapsModesAndPassesTheInterval) {
    const struct {
        std::int64_t mode;
        double interval;
        RWSUserEventTimerMode expected;
    } cases[] = {
        {4, 10, RWSUserEventTimerMode::Off},
        {-1, 10, RWSUserEventTimerMode::Off},
        {1, 2.5, RWSUserEventTimerMode::Presence},
        {3, 2.5, RWSUserEventTimerMode::IdleSinceLastUserEvent},
    };
    for (const auto& c : cases) {
        KSShellServices::current().backlight().userEventInterface()->resetWithIntervalModeObserver(c.interval, c.mode,
                                                                                       nullptr);
        EXPECT_EQ(server()->mode(), c.expected) << c.mode;
        // Modes 4 and -1 map to Off, where the interval is not compared; the two rows that arm the
        // server both pass 2.5, hence the constant.
        if (c.expected != RWSUserEventTimerMode::Off) {
            EXPECT_DOUBLE_EQ(server()->interval(), 2.5);
        }
    }
}

TEST_F(KSIdleTimerTests, CompoundTimerRunsItsTimersInTurn) {
    const auto compound = KSCompoundIdleTimer::withTimers(
        {std::make_shared<KSManualIdleTimer>(2), std::make_shared<KSManualIdleTimer>(3)});
    compound->setDelegate(recorder);
    compound->reset();
    EXPECT_EQ(recorder->take(), Events{"refresh"}) << "a reset at index 0 does not move";
    RunLoop::advance(2.1);
    // The order matters: the move is announced before the first timer's expiry is passed on, and
    // the refresh from the second timer falls between the two move notices.
    EXPECT_EQ(recorder->take(), (Events{"will 0->1", "expire", "refresh", "did 0->1"}));
    RunLoop::advance(3.1);
    // The last timer has no successor, so its expiry comes without move notices and the index
    // stays at 1 until a reset takes it back to 0.
    EXPECT_EQ(recorder->take(), Events{"expire"});
    EXPECT_EQ(compound->currentTimerIndex(), 1u);
    compound->reset();
    EXPECT_EQ(recorder->take(), (Events{"will 1->0", "refresh", "did 1->0"}));

    EXPECT_THROW(KSCompoundIdleTimer::withTimers({})->reset(), InternalInconsistencyException);
}

// Warn after 6 s, expire 4 s later; a user event while expiring resets the
// timer, and coming back within 2 s doubles both stages.
TEST_F(KSIdleTimerTests, WarningTimerDoublesOnAQuickReturnAndRevertsAtExpiry) {
    const auto timer = KSWarningIdleTimer::withWarnTimerExpireTimer(
        std::make_shared<KSAutomaticIdleTimer>(0, 6, false), std::make_shared<KSAutomaticIdleTimer>(0, 4, true), 1, 1,
        2.0);
    timer->setDelegate(recorder);
    timer->reset();
    EXPECT_EQ(recorder->take(), Events{"refresh"});
    RunLoop::advance(6.1);
    EXPECT_EQ(recorder->take(), Events{"warn"}) << "the expire stage's own refresh is not passed on";
    EXPECT_TRUE(timer->isInExpireStage());

    // The warning came at 6 s and the clock stands at 6.1 s, so this touch lands 1.1 s after it,
    // inside the 2 s limit.
    RunLoop::advance(1);
    touch();
    EXPECT_EQ(recorder->take(), (Events{"event", "refresh"}));
    // The quick return puts a different compound timer in use, with the warn stage at 6 * 2 = 12
    // s, while the original is kept for going back.
    EXPECT_NE(timer->compoundTimer(), timer->originalTimer());
    EXPECT_DOUBLE_EQ(server()->interval(), 12);

    RunLoop::advance(12.1);
    EXPECT_EQ(recorder->take(), Events{"warn"});
    // The expire stage is doubled too, from 4 to 8 s, so 8.1 s is enough to reach the expiry,
    // which restores the original timer.
    RunLoop::advance(8.1);
    EXPECT_EQ(recorder->take(), Events{"expire"});
    EXPECT_EQ(timer->compoundTimer(), timer->originalTimer());
}

TEST_F(KSIdleTimerTests, WarningTimerRevertsOnALateReturn) {
    const auto timer = KSWarningIdleTimer::withWarnTimerExpireTimer(
        std::make_shared<KSAutomaticIdleTimer>(0, 6, false), std::make_shared<KSAutomaticIdleTimer>(0, 4, true), 1, 1,
        2.0);
    timer->setDelegate(recorder);
    timer->reset();
    RunLoop::advance(6.1);
    RunLoop::advance(1);
    touch();
    ASSERT_NE(timer->compoundTimer(), timer->originalTimer());
    RunLoop::advance(12.1);
    // The doubled warning came at 12 s, so the touch below falls 3.1 s after it: too late for the
    // 2 s limit, but before the doubled expire stage of 8 s runs out.
    RunLoop::advance(3);
    recorder->take();
    touch();
    EXPECT_EQ(recorder->take(), (Events{"event", "refresh"}));
    EXPECT_EQ(timer->compoundTimer(), timer->originalTimer());
    EXPECT_DOUBLE_EQ(server()->interval(), 6);
}

TEST_F(KSIdleTimerTests, WarnOnlyTimerOnlyEverWarns) {
    const auto timer = KSWarningIdleTimer::withWarnTimerExpireTimer(std::make_shared<KSManualIdleTimer>(3), nullptr,
                                                                    0, 1, 2.0);
    timer->setDelegate(recorder);
    timer->reset();
    recorder->take();
    RunLoop::advance(3.1);
    // With no expire timer there is no second stage, so a further warning is obtained here by
    // resetting and waiting the 3 s again.
    timer->reset();
    RunLoop::advance(3.1);
    const Events events = recorder->take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "warn"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "expire"), 0);
}

TEST_F(KSIdleTimerTests, EqualityFollowsConfiguration) {
    const auto warning = [](double unwarnInterval, double warn) {
        return KSWarningIdleTimer::withWarnTimerExpireTimer(std::make_shared<KSManualIdleTimer>(warn), nullptr, 0, 1,
                                                            unwarnInterval);
    };
    EXPECT_TRUE(KSManualIdleTimer(5).isEqualToTimer(KSManualIdleTimer(5)));
    EXPECT_FALSE(KSManualIdleTimer(5).isEqualToTimer(KSManualIdleTimer(6)));
    EXPECT_FALSE(KSManualIdleTimer(5).isEqualToTimer(KSAutomaticIdleTimer(0, 5, false)));
    EXPECT_FALSE(KSAutomaticIdleTimer(0, 5, false).isEqualToTimer(KSAutomaticIdleTimer(1, 5, false)));
    EXPECT_TRUE(KSDisabledIdleTimer().isEqualToTimer(KSDisabledIdleTimer()));
    // Unwarn intervals of 2.2 and 2.9 still compare equal, whereas a warn interval of 3 against 4
    // in the next check does not.
    EXPECT_TRUE(warning(2.2, 3)->isEqualToTimer(*warning(2.9, 3)));
    EXPECT_FALSE(warning(2.2, 3)->isEqualToTimer(*warning(2.2, 4)));
    const auto copy = warning(2.0, 3)->copy();
    EXPECT_TRUE(copy->isEqualToTimer(*warning(2.0, 3)));
    // A warning timer cannot be default-constructed; it is built through the factory used above.
    EXPECT_THROW(KSWarningIdleTimer(), InternalInconsistencyException);
}

} // namespace
