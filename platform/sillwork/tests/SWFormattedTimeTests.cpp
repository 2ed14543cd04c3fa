#include "sillwork/SWDateFormatterCache.h"
#include "sillwork/SWFormattedTime.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

TEST(SWFormattedTimeTests, ClockFormsBelowAndAboveAnHour) {
    struct Case {
        double seconds;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{
             {0, "0:00"},
             {5.9, "0:05"},
             {59, "0:59"},
             {60, "1:00"},
             {3599, "59:59"},
             {3600, "1:00:00"},
             {93781, "26:03:01"},
             {-5, "-0:05"},
             {-0.4, "0:00"},
             {std::numeric_limits<double>::infinity(), "0:00"},
             {std::numeric_limits<double>::quiet_NaN(), "0:00"},
         }) {
        EXPECT_EQ(SWFormattedTimeFromSeconds(c.seconds), c.expected) << c.seconds;
    }
}

TEST(SWDateFormatterCacheTests, CountdownsCountABegunSecondWhole) {
    auto cache = SWDateFormatterCache::sharedInstance();
    EXPECT_EQ(cache->formatAbbreviatedTimerDuration(299.2), "5:00");
    EXPECT_EQ(cache->formatAbbreviatedTimerDuration(-3.5), "-0:03");
    EXPECT_EQ(cache->formatAlarmSnoozeDuration(539), "8:59");
}

TEST(SWDateFormatterCacheTests, FormattersAreSharedUntilLocaleOrTimeZoneChange) {
    auto cache = SWDateFormatterCache::sharedInstance();
    auto formatter = cache->formatterWithDateFormat("HH:mm");
    EXPECT_EQ(cache->formatterWithDateFormat("HH:mm"), formatter);
    EXPECT_NE(cache->formatterWithDateFormat("H:mm"), formatter);
    EXPECT_EQ(cache->formatterWithDateStyleTimeStyle(DateFormatter::Style::Short, DateFormatter::Style::None),
              cache->formatterWithDateStyleTimeStyle(DateFormatter::Style::Short, DateFormatter::Style::None));

    TimeZone::setSystemTimeZone(*TimeZone::withName("Europe/Berlin"));
    auto remade = cache->formatterWithDateFormat("HH:mm");
    EXPECT_NE(remade, formatter);
    EXPECT_EQ(remade->timeZone().name(), "Europe/Berlin");

    cache->resetFormatters();
    EXPECT_NE(cache->formatterWithDateFormat("HH:mm"), remade);
}

TEST(SWDateFormatterCacheTests, LongFormIsLocaleIndependent) {
    Locale::setCurrentLocale(Locale("ar-EG"));
    Date date = Date::withTimeIntervalSince1970(1798083316);
    EXPECT_EQ(SWDateFormatterCache::sharedInstance()->formatDateAsLongYMDHMSZWithDate(date),
              "2026-12-24 03:35:16 +0000");
}

TEST(SWDateFormatterCacheTests, DayOfWeekMonthDayOnOneOrTwoLines) {
    Date date = Date::withTimeIntervalSince1970(1798113600);
    const auto cache = SWDateFormatterCache::sharedInstance();
    EXPECT_EQ(cache->formatDateAsDayOfWeekMonthDayStyle(date), "Thursday, December 24");
    EXPECT_EQ(cache->formatDateAsMultiLineDayOfWeekMonthDayStyle(date), "Thursday\nDecember 24");
}

} // namespace
