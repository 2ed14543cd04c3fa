/*
 * Checks when the shell announces a significant time change and by which route: inside the
 * process, system-wide or both. The fixture listens on both routes from the moment set-up ends.
 * The tests then move the simulated clock, let it sleep or change the time zone, and compare what
 * was heard with the fire dates of the midnight and daylight-saving timers. The clock starts on 1
 * January 2027 in UTC, so expected times can be written as whole days after kNewYear2027.
 */
#include "core/Kestrine.h"

#include "base/KSNotifications.h"
#include "core/KSSignificantTimeTimers.h"
#include "core/KSStoredTimeZoneCheck.h"
#include "testsupport/KSShellTest.h"
#include "testsupport/KestrineTestApi.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "dispatch/RunLoopTimer.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/TimeZone.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// 2027-01-01 00:00:00 UTC.
constexpr double kNewYear2027 = 1798761600.0;
// Every day has this length only because the fixture works in UTC, where no day is shortened or
// lengthened by summer time.
constexpr double kDay = 24 * 3600;

class KestrineTimeChangesTests : public KSShellTest {
protected:
    // UTC has to be in place before the base set-up, because the midnight timer is already armed
    // when a test begins and its fire date depends on the zone.
    void SetUp() override {
        TimeZone::setSystemTimeZone(TimeZone::UTC());
        KSShellTest::SetUp();
        systemToken = SystemNotificationCenter::sharedInstance()->registerCheck(
            std::string(KSSystemSignificantTimeChangeNotification));
        // The answer is dropped on purpose. Using up the first check here lets a later
        // postedSystemWide() speak only for what was posted since.
        SystemNotificationCenter::sharedInstance()->check(systemToken);
        observer = NotificationCenter::defaultCenter()->addObserverForName(
            std::string(KSSignificantTimeChangedNotification), nullptr, nullptr,
            [this](const Notification& notification) {
                // Records whether the entry is there as a boolean, not its value. A notification
                // without user info is therefore heard as false.
                heard.push_back(notification.userInfo()[KSSignificantTimeChangeWasMidnight].isBoolean());
            });
    }
    // The observer holds a pointer to this fixture and has to go before the fixture does. UTC is
    // set again because the zone is shared by the whole process and some tests leave it at Berlin
    // or Tokyo.
    void TearDown() override {
        NotificationCenter::defaultCenter()->removeObserver(observer);
        SystemNotificationCenter::sharedInstance()->cancel(systemToken);
        KSShellTest::TearDown();
        TimeZone::setSystemTimeZone(TimeZone::UTC());
    }

    KSSignificantTimeTimers& timers() { return KestrineTestApi::significantTimeTimers(*application); }
    bool postedSystemWide() { return SystemNotificationCenter::sharedInstance()->check(systemToken); }
    // Takes seconds since 1970, like kNewYear2027, so a test can name a time as a sum:
    // kNewYear2027 + kDay - 2 is 23:59:58 on 1 January.
    static void setWallClockSince1970(double seconds) {
        TestEnvironment::clock().setWallClock(Date::withTimeIntervalSince1970(seconds));
    }

    int systemToken = 0;
    std::shared_ptr<Object> observer;
    // For each in-process notification heard: whether it came from a timer.
    std::vector<bool> heard;
};

// The timer aims at 00:00:05 on 2 January. One second short of it nothing is heard, and the last
// second brings one notification on each route.
TEST_F(KestrineTimeChangesTests, StartUpArmsTheMidnightTimerWhichAnnouncesTheNewDayBothWays) {
    const auto application = KSApp();
    ASSERT_TRUE(timers().midnightTimer());
    EXPECT_EQ(timers().midnightFireDate(), Date::withTimeIntervalSince1970(kNewYear2027 + kDay + 5));
    EXPECT_TRUE(heard.empty()) << "arming at start-up announces nothing";

    // Worked out from the clock and not written as a number, since the boot may have used up some
    // time already.
    const double untilMidnight = timers().midnightFireDate().timeIntervalSinceNow();
    shell.perform("advance " + std::to_string(untilMidnight - 1));
    EXPECT_TRUE(heard.empty());
    shell.perform("advance 1");
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_TRUE(postedSystemWide());
    EXPECT_FALSE(timers().midnightTimer()->isValid()) << "posting does not re-arm the timer";
}

// Armed at 23:59:58, the timer must aim at 00:00:05, seven seconds ahead, and not skip to the
// midnight after.
TEST_F(KestrineTimeChangesTests, ArmingJustBeforeMidnightAimsAtFiveSecondsIntoTheNextDay) {
    setWallClockSince1970(kNewYear2027 + kDay - 2);
    timers().setupMidnightTimer();
    EXPECT_EQ(timers().midnightFireDate(), Date::withTimeIntervalSince1970(kNewYear2027 + kDay + 5));
}

TEST_F(KestrineTimeChangesTests, ABurstOfPlatformTimeChangesReArmsAndAnnouncesOnce) {
    const auto application = KSApp();
    // Held so that the old timer can still be asked whether it is valid once another has taken its
    // place.
    const auto firstTimer = timers().midnightTimer();
    // 00:10 on 4 January, so the timer set afterwards is due at 00:00:05 on 5 January.
    setWallClockSince1970(kNewYear2027 + 3 * kDay + 600);
    application->significantTimeChange();
    shell.perform("advance 0.04");
    application->significantTimeChange();
    shell.perform("advance 0.04");
    application->significantTimeChange();
    // Three changes at 0, 0.04 and 0.08 seconds have made no sound yet. The next step reaches
    // 0.18, which is past the wait, and brings one notification for all three.
    EXPECT_TRUE(heard.empty()) << "gathered for 0.1 s after the last change";
    shell.perform("advance 0.1");
    EXPECT_EQ(heard, std::vector<bool>{false}) << "one notification, without user info";
    EXPECT_FALSE(postedSystemWide()) << "a platform change is the platform's own to announce";
    EXPECT_FALSE(firstTimer->isValid());
    EXPECT_EQ(timers().midnightFireDate(), Date::withTimeIntervalSince1970(kNewYear2027 + 4 * kDay + 5));
}

TEST_F(KestrineTimeChangesTests, WakingWithinFiveSecondsOfTheMidnightTimerFiresItAtOnce) {
    const auto application = KSApp();
    const Date fireDate = timers().midnightFireDate();
    // Asleep over midnight: the media-time timer has not run.
    TestEnvironment::clock().sleep(fireDate.timeIntervalSinceNow() - 3);
    // The clock now stands three seconds before the fire date. The announcement is made while this
    // post is being delivered, so it can be checked without advancing the run loop.
    NotificationCenter::defaultCenter()->post(std::string(KSWorkspaceDidWakeFromSleepNotification));
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_FALSE(timers().midnightTimer()->isValid());
}

// The fire date is the same before and after the hour asleep, but the timer does not count time
// spent sleeping. Left alone it would fire an hour late by the wall clock, so waking has to set it
// again.
TEST_F(KestrineTimeChangesTests, WakingLongBeforeMidnightSetsTheTimerAgain) {
    const auto application = KSApp();
    TestEnvironment::clock().sleep(3600);
    NotificationCenter::defaultCenter()->post(std::string(KSWorkspaceDidWakeFromSleepNotification));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(timers().midnightFireDate(), Date::withTimeIntervalSince1970(kNewYear2027 + kDay + 5));
    const double untilMidnight = timers().midnightFireDate().timeIntervalSinceNow();
    shell.perform("advance " + std::to_string(untilMidnight));
    EXPECT_EQ(heard, std::vector<bool>{true}) << "the re-armed timer follows the wall clock again";
}

// UTC first, where neither start-up nor waking makes a timer, then Berlin, where the next change
// lies on 28 March 2027.
TEST_F(KestrineTimeChangesTests, TheDaylightSavingTimerFollowsTheTimeZone) {
    const auto application = KSApp();
    EXPECT_FALSE(timers().daylightSavingsTimer()) << "UTC has no daylight-saving change";
    TestEnvironment::clock().sleep(60);
    NotificationCenter::defaultCenter()->post(std::string(KSWorkspaceDidWakeFromSleepNotification));
    EXPECT_FALSE(timers().daylightSavingsTimer());

    TimeZone::setSystemTimeZone(*TimeZone::withName("Europe/Berlin"));
    // Changing the zone does not by itself tell the timers, so they are told here and work out the
    // next change for Berlin.
    KestrineTestApi::significantTimeTimers(*application).significantTimeDidChange(false);
    // Kept from before the sleep, so that the later check is about this very timer and not about
    // one set in its place on waking.
    const auto timer = timers().daylightSavingsTimer();
    ASSERT_TRUE(timer);
    // Summer time begins on the last Sunday of March, 01:00 UTC.
    const std::optional<Date> transition =
        TimeZone::systemTimeZone().nextDaylightSavingTimeTransitionAfterDate(Date::now());
    ASSERT_TRUE(transition);
    EXPECT_EQ(*transition, Date::withTimeIntervalSince1970(1806195600.0));

    // Asleep over the change: it is announced on waking.
    TestEnvironment::clock().sleep(transition->timeIntervalSinceNow() + 10);
    NotificationCenter::defaultCenter()->post(std::string(KSWorkspaceDidWakeFromSleepNotification));
    EXPECT_FALSE(timer->isValid());
    // Searches for one entry instead of comparing the whole list, as the zone change and the long
    // sleep can add entries of their own.
    EXPECT_NE(std::find(heard.begin(), heard.end(), true), heard.end());
}

// Storing the name changes nothing yet. Applying it sets the system zone and announces the change
// on both routes before the call returns.
TEST_F(KestrineTimeChangesTests, AStoredTimeZoneIsAnnouncedToTheShellsClocksToo) {
    ASSERT_TRUE(UserDefaults::forDomain("com.orvane.preferences.datetime")
                    ->setObjectForKey(Value("Asia/Tokyo"), "timezone"));
    KSApplyStoredTimeZone();
    EXPECT_EQ(TimeZone::systemTimeZone().name(), "Asia/Tokyo");
    // True although no timer has run, because the recorder only tells that the user info carried
    // the boolean.
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_TRUE(postedSystemWide());
}

} // namespace
