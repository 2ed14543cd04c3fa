/*
 * Checks when the user event timer posts its notifications, by feeding it button presses, taps and
 * switch changes at chosen times. The fixture listens for five system notifications and stores
 * each under a short name with the time it was heard. A test resets the timer, makes input, and
 * calls until, which moves the clock and hands over the posts gathered since the last call.
 */
#include "RWSHIDTestApplication.h"

#include "rearward/RWSHIDEventServer.h"
#include "rearward/RWSTouchInjector.h"
#include "rearward/RWSUserEventTimer.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/SystemNotificationCenter.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Short names of the posts, with the media time each was heard at.
struct Post {
    std::string name;
    TimeInterval time;
    bool operator==(const Post& other) const {
        // Times are sums of floating-point steps, so they are compared with a small tolerance
        // rather than exactly.
        return name == other.name && std::abs(time - other.time) < 1e-6;
    }
};

std::ostream& operator<<(std::ostream& stream, const Post& post) {
    return stream << post.name << "@" << post.time;
}

class RWSIdleTimerTests : public ::testing::Test {
protected:
    void SetUp() override {
        RWSHIDTestApplication::install();
        const std::vector<std::pair<std::string_view, std::string>> names{
            {kRWSHIDServicesUserEventIdled, "idled"},
            {kRWSHIDServicesUserEventUnIdled, "unidled"},
            {kRWSHIDServicesUserEventPresent, "present"},
            {kRWSHIDServicesUserEventPresenceExpired, "expired"},
            {kRWSHIDServicesUserEventOccurred, "occurred"},
        };
        for (const auto& [name, shortName] : names) {
            // The handler runs on the main queue, so a post shows up in the list only after the
            // run loop has run.
            SystemNotificationCenter::sharedInstance()->registerDispatch(
                std::string(name), DispatchQueue::main(), [this, shortName](int) {
                    posts.push_back({shortName, Clock::current().mediaTime()});
                });
        }
    }

    static void press() { RWSHIDEventServer::sharedInstance()->pressButton(RWSHIDButton::VolumeUp, 0); }

    // Advances to `time` and answers what was posted on the way.
    std::vector<Post> until(TimeInterval time) {
        // The argument is a point in time, not a span. Passing the present time advances by 0,
        // which still delivers posts that are waiting, as the tests do right after a tap.
        RunLoop::advance(time - Clock::current().mediaTime());
        // The list is emptied as it is returned, so an expectation never sees posts from an
        // earlier one.
        return std::exchange(posts, {});
    }

    std::vector<Post> posts;
};

TEST_F(RWSIdleTimerTests, IdleModePostsIdledAfterTheIntervalWithoutInputAndUnidledAtTheNext) {
    RWSHIDServicesResetUserEventTimer(2, 30);
    RunLoop::advance(10);
    // The press at 10 moves the end of the 30 s interval from 30 to 40.
    press();
    EXPECT_EQ(until(39.9), std::vector<Post>{}) << "the press restarted the count";
    EXPECT_EQ(until(40.5), (std::vector<Post>{{"idled", 40}}));
    EXPECT_EQ(until(100), std::vector<Post>{}) << "idled once";

    RWSTouchInjector::sharedInstance()->tap({10, 10});
    EXPECT_EQ(until(100), (std::vector<Post>{{"unidled", 100}}));
    EXPECT_EQ(until(131), (std::vector<Post>{{"idled", 130}})) << "counting again from the input";
}

TEST_F(RWSIdleTimerTests, TheIdleModesDifferInWhereTheyCountFrom) {
    struct Case {
        std::int32_t mode;
        TimeInterval idledAt;
    };
    // Input at 0, the reset at 20, with 30 s.
    for (const Case& test : {Case{2, 50}, Case{3, 30}}) {
        SCOPED_TRACE(test.mode);
        const TimeInterval start = Clock::current().mediaTime();
        press();
        RunLoop::advance(20);
        RWSHIDServicesResetUserEventTimer(test.mode, 30);
        EXPECT_EQ(until(start + 60), (std::vector<Post>{{"idled", start + test.idledAt}}));
        // Mode 0 switches the timer off, so the next pass starts without a count left over from
        // this one.
        RWSHIDServicesResetUserEventTimer(0, 0);
        RunLoop::advance(1);
    }
}

TEST_F(RWSIdleTimerTests, RetroactiveIdleAfterTheUserLeftLongAgoIdlesAtOnce) {
    press();
    RunLoop::advance(100);
    // Counted from the press at 0, the 30 s ended at 30, long before this reset, so the post comes
    // at once. It does not alter the time of the last user event.
    RWSHIDServicesResetUserEventTimer(3, 30);
    EXPECT_EQ(until(100), (std::vector<Post>{{"idled", 100}}));
    EXPECT_DOUBLE_EQ(RWSHIDServicesLastUserEventTime(), 0);
}

TEST_F(RWSIdleTimerTests, PresenceModeReportsTheUserComingAndTheIntervalWithoutInput) {
    RWSHIDServicesResetUserEventTimer(1, 6);
    RunLoop::advance(2);
    press();
    EXPECT_EQ(until(7.9), (std::vector<Post>{{"present", 2}}));
    EXPECT_EQ(until(9), (std::vector<Post>{{"expired", 8}}));
    // This press at 9 brings a new "present", since the earlier presence had expired. The one at
    // 12 only moves the end from 15 to 18.
    press();
    RunLoop::advance(3);
    press();
    EXPECT_EQ(until(20), (std::vector<Post>{{"present", 9}, {"expired", 18}}))
        << "present once; each input restarts the interval";
}

TEST_F(RWSIdleTimerTests, TheOccurredNotificationIsPostedOnceForTheNextInput) {
    RWSHIDServicesNotifyOnNextUserEvent();
    EXPECT_EQ(until(5), std::vector<Post>{});
    // Both inputs fall at 5, yet only the first is told. The request is then used up, and the
    // later press posts nothing.
    press();
    RWSTouchInjector::sharedInstance()->tap({5, 5});
    EXPECT_EQ(until(6), (std::vector<Post>{{"occurred", 5}}));
    press();
    EXPECT_EQ(until(7), std::vector<Post>{});
}

TEST_F(RWSIdleTimerTests, TheLastResetWinsAndBadResetsSwitchTheTimerOff) {
    // If this reset were still in force, "idled" would be posted at 10. The presence mode that
    // replaces it has nothing to tell without input.
    RWSHIDServicesResetUserEventTimer(2, 10);
    RWSHIDServicesResetUserEventTimer(1, 100);
    EXPECT_EQ(until(50), std::vector<Post>{});

    for (const std::pair<std::int32_t, float>& reset :
         std::vector<std::pair<std::int32_t, float>>{{4, 1}, {-1, 1}, {2, -1}, {2, NAN}, {0, 5}}) {
        // Each pass first starts a valid 1 s idle timer, so that the bad reset has something to
        // switch off. Ten quiet seconds after a press then show that neither timer is running.
        RWSHIDServicesResetUserEventTimer(2, 1);
        RWSHIDServicesResetUserEventTimer(reset.first, reset.second);
        EXPECT_EQ(RWSUserEventTimer::sharedInstance()->mode(), RWSUserEventTimerMode::Off) << reset.first;
        press();
        EXPECT_EQ(until(Clock::current().mediaTime() + 10), std::vector<Post>{}) << reset.first;
    }
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("4 is not a timer mode").empty());
}

TEST_F(RWSIdleTimerTests, TheCoverIsNotAUserEvent) {
    RWSHIDServicesResetUserEventTimer(2, 30);
    RunLoop::advance(20);
    // Had the cover counted as input at 20, "idled" would come at 50 instead of 30.
    RWSHIDEventServer::sharedInstance()->setCoverClosed(true);
    EXPECT_EQ(until(31), (std::vector<Post>{{"idled", 30}}));
    RWSHIDEventServer::sharedInstance()->setRingerSwitchOn(false);
    EXPECT_EQ(until(31), (std::vector<Post>{{"unidled", 31}})) << "the ringer switch is";
}

} // namespace
