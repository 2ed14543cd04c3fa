/*
 * Compares dates, time zones and calendar arithmetic with UTC instants worked out through
 * std::chrono. Small helpers build an instant, find a zone and make a calendar in it; the tests
 * then convert between instants and local fields, mostly around days on which clocks change. The
 * current time comes from the test environment's clock. The system time zone is expected to be UTC
 * when its test begins, so a zone set by another test must not carry over.
 */
#include "foundation/Calendar.h"
#include "foundation/Date.h"
#include "foundation/TimeZone.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A UTC date worked out without the code under test.
Date utc(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0) {
    using namespace std::chrono;
    // sys_days counts days since 1970 in UTC, and adding seconds turns the sum into whole seconds,
    // so count() below is the Unix time.
    const sys_seconds time =
        sys_days(std::chrono::year(year) / month / day) + hours(hour) + minutes(minute) + seconds(second);
    return Date::withTimeIntervalSince1970(static_cast<double>(time.time_since_epoch().count()));
}

// An unknown name fails the test but still returns UTC, so the caller goes on instead of throwing
// on an empty optional.
TimeZone zone(const std::string& name) {
    std::optional<TimeZone> found = TimeZone::withName(name);
    EXPECT_TRUE(found.has_value()) << name;
    return found.value_or(TimeZone::UTC());
}

Calendar calendarIn(const std::string& name) {
    return Calendar(zone(name), Locale("en-US"));
}

// These are wall-clock fields, not an instant: the zone comes from the calendar they are given to.
// They are not range-checked here, and one test passes month 13 on purpose.
DateComponents localDay(int year, int month, int day, int hour = 0, int minute = 0) {
    return DateComponents{
        .year = year, .month = month, .day = day, .hour = hour, .minute = minute, .second = 0};
}

} // namespace

TEST(TimeTests, DateDescriptionIsUTC) {
    // A default Date is the reference date, the start of 2001 in UTC, and a whole second prints
    // without a fraction.
    EXPECT_EQ(Date().description(), "2001-01-01 00:00:00 +0000");
    EXPECT_EQ(utc(2026, 12, 21, 5, 55, 16).description(), "2026-12-21 05:55:16 +0000");
    EXPECT_EQ(utc(2026, 12, 21, 5, 55, 16).dateByAddingTimeInterval(0.25).description(),
              "2026-12-21 05:55:16.250 +0000");
    // Times before 1970 must round down to their second: -0.5 is second -1 plus 500 ms. Cutting
    // toward zero would print 00:00:00.
    EXPECT_EQ(Date::withTimeIntervalSince1970(-0.5).description(), "1969-12-31 23:59:59.500 +0000");
    EXPECT_EQ(Date::distantFuture().description(), "4001-01-01 00:00:00 +0000");
    // Rounding to the millisecond carries into the seconds.
    EXPECT_EQ(Date::withTimeIntervalSince1970(59.9996).description(), "1970-01-01 00:01:00 +0000");
    // Another time within the second just described, and the one before it.
    EXPECT_EQ(Date::withTimeIntervalSince1970(60.125).description(), "1970-01-01 00:01:00.125 +0000");
    EXPECT_EQ(Date::withTimeIntervalSince1970(59.5).description(), "1970-01-01 00:00:59.500 +0000");
    // Neither NaN nor 1e300 seconds has a usable calendar date, so the test asks for some text and
    // does not fix its wording.
    EXPECT_FALSE(Date::withTimeIntervalSinceReferenceDate(NAN).description().empty());
    EXPECT_FALSE(Date::withTimeIntervalSinceReferenceDate(1e300).description().empty());
}

TEST(TimeTests, NowComesFromTheClock) {
    const Date start = Date::now();
    EXPECT_EQ(start, TestEnvironment::clock().now());
    const Date later = start.dateByAddingTimeInterval(90);
    // Moving the media time on by 30 s moves now by the same amount, so a date set 90 s after the
    // start is 60 s away.
    TestEnvironment::clock().advanceMediaTimeTo(TestEnvironment::clock().mediaTime() + 30);
    EXPECT_EQ(Date::now(), start.dateByAddingTimeInterval(30));
    EXPECT_DOUBLE_EQ(later.timeIntervalSinceNow(), 60);
}

TEST(TimeTests, TimeZoneByName) {
    EXPECT_FALSE(TimeZone::withName("Nowhere/Atlantis").has_value());
    EXPECT_FALSE(TimeZone::withName("").has_value());
    const TimeZone berlin = zone("Europe/Berlin");
    EXPECT_EQ(berlin.name(), "Europe/Berlin");
    EXPECT_EQ(berlin.secondsFromGMTForDate(utc(2027, 1, 15)), 3600);
    EXPECT_EQ(berlin.secondsFromGMTForDate(utc(2027, 7, 15)), 7200);
    EXPECT_FALSE(berlin.isDaylightSavingTimeForDate(utc(2027, 1, 15)));
    EXPECT_TRUE(berlin.isDaylightSavingTimeForDate(utc(2027, 7, 15)));
    // A fixed offset works as a name too: 5 * 3600 + 30 * 60 = 19800.
    EXPECT_EQ(zone("GMT+05:30").secondsFromGMTForDate(utc(2027, 1, 15)), 19800);
    EXPECT_EQ(berlin, zone("Europe/Berlin"));
    EXPECT_FALSE(berlin == TimeZone::UTC());
}

TEST(TimeTests, SystemTimeZoneIsADeviceSetting) {
    EXPECT_EQ(TimeZone::systemTimeZone(), TimeZone::UTC());
    TimeZone::setSystemTimeZone(zone("America/New_York"));
    EXPECT_EQ(TimeZone::systemTimeZone().name(), "America/New_York");
    // 2027-01-01 on the test clock: winter.
    EXPECT_EQ(TimeZone::systemTimeZone().secondsFromGMT(), -5 * 3600);
    EXPECT_FALSE(TimeZone::systemTimeZone().isDaylightSavingTime());
    // The current calendar takes its zone from the setting changed above.
    EXPECT_EQ(Calendar::currentCalendar().timeZone().name(), "America/New_York");
}

TEST(TimeTests, NextDaylightSavingTimeTransition) {
    struct Case {
        std::string zone;
        Date after;
        std::optional<Date> expected;
    };
    // Expected instants are in UTC. Berlin changes at 02:00 local in spring (UTC+1) and at 03:00
    // in autumn (UTC+2), both 01:00 UTC. New York changes at 02:00 local, which is 07:00 UTC in
    // spring (UTC-5) and 06:00 in autumn (UTC-4). A zone with no change ahead gives nullopt.
    const std::vector<Case> cases = {
        {"Europe/Berlin", utc(2027, 1, 1), utc(2027, 3, 28, 1)},
        {"Europe/Berlin", utc(2027, 3, 28, 1), utc(2027, 10, 31, 1)}, // strictly after
        {"America/New_York", utc(2027, 1, 1), utc(2027, 3, 14, 7)},
        {"America/New_York", utc(2027, 6, 1), utc(2027, 11, 7, 6)},
        {"UTC", utc(2027, 1, 1), std::nullopt},
        {"Asia/Tokyo", utc(2027, 1, 1), std::nullopt}, // gave up daylight saving long ago
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zone(c.zone).nextDaylightSavingTimeTransitionAfterDate(c.after), c.expected)
            << c.zone << " after " << c.after.description();
    }
    TimeZone::setSystemTimeZone(zone("Europe/Berlin"));
    // Without an argument the search starts from now, which is the test clock's time.
    EXPECT_EQ(TimeZone::systemTimeZone().nextDaylightSavingTimeTransition(), utc(2027, 3, 28, 1));
}

TEST(TimeTests, ComponentsOfADate) {
    // Berlin is an hour ahead in winter, so 23:30:15 on 31 December is already 00:30:15 on 1
    // January there, and the day, month and year all roll over. Weekdays count from Sunday as 1,
    // which makes Friday 6.
    const DateComponents components =
        calendarIn("Europe/Berlin").componentsFromDate(utc(2026, 12, 31, 23, 30, 15));
    EXPECT_EQ(components, (DateComponents{.era = 1,
                                          .year = 2027,
                                          .month = 1,
                                          .day = 1,
                                          .hour = 0,
                                          .minute = 30,
                                          .second = 15,
                                          .weekday = 6})); // a Friday
}

TEST(TimeTests, DateFromComponents) {
    const Calendar berlin = calendarIn("Europe/Berlin");
    // At UTC+1, 01:00 in Berlin is midnight UTC. In the cases below, the skipped 02:30 comes out
    // as 01:30 UTC, which clocks show as 03:30, and the first of the two 02:30s is still at UTC+2,
    // so 00:30 UTC.
    EXPECT_EQ(berlin.dateFromComponents(localDay(2027, 1, 1, 1)), utc(2027, 1, 1));
    // Out-of-range values carry over.
    EXPECT_EQ(berlin.dateFromComponents(localDay(2026, 13, 1, 1)), utc(2027, 1, 1));
    // 02:30 does not exist on the day summer time begins: it moves on by the hour skipped.
    EXPECT_EQ(berlin.dateFromComponents(localDay(2027, 3, 28, 2, 30)), utc(2027, 3, 28, 1, 30));
    // 02:30 happens twice on the day it ends: the first one.
    EXPECT_EQ(berlin.dateFromComponents(localDay(2027, 10, 31, 2, 30)), utc(2027, 10, 31, 0, 30));
    // Values that do not fit a calendar field give nothing instead of wrapping.
    EXPECT_EQ(
        berlin.dateFromComponents(DateComponents{.year = 2027, .month = std::numeric_limits<int>::min()}),
        std::nullopt);
}

TEST(TimeTests, AddingADayKeepsTheTimeOfDayAcrossDaylightSaving) {
    const Calendar berlin = calendarIn("Europe/Berlin");
    const Date noon = utc(2027, 3, 27, 11); // 12:00 in Berlin, the day before summer time
    // A day keeps the wall clock at 12:00, now at UTC+2, so 23 hours pass. The 24 hours on the
    // next line are elapsed time and end at 13:00 local.
    EXPECT_EQ(berlin.dateByAddingComponentsToDate(DateComponents{.day = 1}, noon), utc(2027, 3, 28, 10));
    EXPECT_EQ(berlin.dateByAddingComponentsToDate(DateComponents{.hour = 24}, noon), utc(2027, 3, 28, 11));
    // One year and one month lead to 12:00 on 27 April 2028, in summer time and so 10:00 UTC; the
    // minute taken off gives 09:59.
    EXPECT_EQ(berlin.dateByAddingComponentsToDate(DateComponents{.year = 1, .month = 1, .minute = -1}, noon),
              utc(2028, 4, 27, 9, 59));
    // Sub-millisecond parts of the date survive.
    const Date precise = noon.dateByAddingTimeInterval(0.0004);
    // The tolerance is far below the 0.4 ms added, so rounding to whole milliseconds would fail
    // here.
    EXPECT_NEAR(berlin.dateByAddingComponentsToDate(DateComponents{.second = 1}, precise)
                    ->timeIntervalSinceDate(noon),
                1.0004, 1e-7);
}

TEST(TimeTests, NextMidnightCountsCalendarDaysOf23And25Hours) {
    struct Case {
        std::string zone;
        DateComponents day; // noon of the day, in the zone
        double hours;       // how long that day lasts
    };
    const std::vector<Case> cases = {
        {"Europe/Berlin", localDay(2027, 3, 28, 12), 23},
        {"Europe/Berlin", localDay(2027, 10, 31, 12), 25},
        {"Europe/Berlin", localDay(2027, 6, 1, 12), 24},
        {"America/New_York", localDay(2027, 3, 14, 12), 23},
        {"America/New_York", localDay(2027, 11, 7, 12), 25},
        {"America/New_York", localDay(2027, 12, 31, 12), 24},
    };
    for (const Case& c : cases) {
        const Calendar calendar = calendarIn(c.zone);
        // Noon is well away from the clock changes in these cases, so it names exactly one
        // instant.
        const Date noon = calendar.dateFromComponents(c.day).value();
        const Date start = calendar.startOfDayForDate(noon);
        const Date midnight = calendar.nextMidnightAfterDate(noon);
        // The length is measured between the two midnights: 23 hours are 82800 s and 25 hours are
        // 90000 s, where a fixed 86400 would be wrong.
        EXPECT_DOUBLE_EQ(midnight.timeIntervalSinceDate(start), c.hours * 3600)
            << c.zone << " " << *c.day.day;

        const DateComponents next = calendar.componentsFromDate(midnight);
        // The expected day comes from calendar addition and not from day + 1, because 31 October
        // and 31 December are followed by day 1.
        const DateComponents expectedDay = calendar.componentsFromDate(
            calendar.dateByAddingComponentsToDate(DateComponents{.day = 1}, noon).value());
        EXPECT_EQ(next.day, expectedDay.day);
        EXPECT_EQ(next.hour, 0);
        EXPECT_EQ(next.minute, 0);
        EXPECT_EQ(next.second, 0);
        // From midnight itself, the next one is a day on.
        EXPECT_GT(calendar.nextMidnightAfterDate(midnight), midnight);
        // Midnight belongs to the day it begins, so the start of its day is itself.
        EXPECT_EQ(calendar.startOfDayForDate(midnight), midnight);
    }
}

TEST(TimeTests, DayWhoseMidnightIsSkippedOrRepeated) {
    // Chile moves its clocks from 00:00 to 01:00: that day begins at 01:00.
    const Calendar santiago = calendarIn("America/Santiago");
    // 16:00 UTC is noon at UTC-4. The missing midnight would fall at 04:00 UTC, the very instant
    // clocks show 01:00 at UTC-3.
    EXPECT_EQ(santiago.nextMidnightAfterDate(utc(2027, 9, 4, 16)), utc(2027, 9, 5, 4));
    // Cuba moves them from 01:00 back to 00:00: the day begins at the first midnight.
    const Calendar havana = calendarIn("America/Havana");
    // The first midnight is still at UTC-4, so 04:00 UTC; the repeated one comes an hour later.
    EXPECT_EQ(havana.nextMidnightAfterDate(utc(2027, 11, 6, 16)), utc(2027, 11, 7, 4));
    // Seen from after the repeat, now at UTC-5, the day still starts at the first midnight.
    EXPECT_EQ(havana.startOfDayForDate(utc(2027, 11, 7, 16)), utc(2027, 11, 7, 4));
}

TEST(TimeTests, ArmingJustBeforeMidnightFindsTheNextDay) {
    // The midnight timer: now plus a day, at 00:00:05.
    const Calendar berlin = calendarIn("Europe/Berlin");
    const Date now = utc(2027, 3, 27, 22, 59, 58); // 23:59:58 in Berlin
    // A day on from now is 23:59:58 on 28 March, so the fields carry the right date before the
    // time is replaced.
    DateComponents fire =
        berlin.componentsFromDate(berlin.dateByAddingComponentsToDate({.day = 1}, now).value());
    // Just the time of day changes; the weekday and era filled in by componentsFromDate still
    // match the date. 00:00:05 on 28 March in Berlin is 23:00:05 UTC on the 27th, seven seconds
    // after now.
    fire.hour = 0;
    fire.minute = 0;
    fire.second = 5;
    EXPECT_EQ(berlin.dateFromComponents(fire), utc(2027, 3, 27, 23, 0, 5));
}

TEST(TimeTests, CalendarInAnUnknownLocaleStillCounts) {
    const Calendar calendar(TimeZone::UTC(), Locale("no such locale!"));
    EXPECT_EQ(calendar.nextMidnightAfterDate(utc(2027, 1, 1, 12)), utc(2027, 1, 2));
}
