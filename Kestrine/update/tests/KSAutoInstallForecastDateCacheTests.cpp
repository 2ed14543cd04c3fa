#include "update/KSAutoInstallForecastDateCache.h"

#include "foundation/Locale.h"
#include "foundation/TimeZone.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// 2027-01-05 00:00:00 UTC, a Tuesday.
constexpr double kDayStart = 1798761600.0 + 4 * 86400.0;

Date at(double hours) { return Date::withTimeIntervalSince1970(kDayStart + hours * 3600.0); }

class KSAutoInstallForecastDateCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        _locale = Locale::currentLocale();
        TimeZone::setSystemTimeZone(TimeZone::UTC());
    }
    void TearDown() override { Locale::setCurrentLocale(_locale); }

    static KSAutoInstallForecastDateCache cacheAt(double nowHours, std::optional<double> startHours,
                                                  std::optional<double> endHours) {
        TestEnvironment::clock().setWallClock(at(nowHours));
        SUAutoInstallForecast forecast;
        if (startHours) {
            forecast.startDate = at(*startHours);
        }
        if (endHours) {
            forecast.endDate = at(*endHours);
        }
        return KSAutoInstallForecastDateCache(forecast);
    }

private:
    Locale _locale{"en_US"};
};

struct ScheduleCase {
    const char* name;
    double now; // hours after midnight of the day
    std::optional<double> start;
    std::optional<double> end;
    KSAutoInstallForecastScheduleType expected;
};

class KSAutoInstallForecastScheduleTest : public KSAutoInstallForecastDateCacheTest,
                                          public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(KSAutoInstallForecastScheduleTest, TheWindowIsPlacedAgainstTheNightsAroundNow) {
    const ScheduleCase& c = GetParam();
    EXPECT_EQ(cacheAt(c.now, c.start, c.end).scheduleType(), c.expected);
}

using Type = KSAutoInstallForecastScheduleType;

INSTANTIATE_TEST_SUITE_P(
    Forecasts, KSAutoInstallForecastScheduleTest,
    ::testing::Values(ScheduleCase{"EarlyMorningWhileStillNight", 1, 2, 4, Type::Tonight},
                      ScheduleCase{"EarlyMorningAskedLaterThatDay", 10, 2, 4, Type::Later},
                      ScheduleCase{"LateEveningAskedInTheDay", 10, 23.5, 27 + 40.0 / 60, Type::Tonight},
                      ScheduleCase{"LateEveningAskedBeforeDawn", 3, 21, 23, Type::TomorrowNight},
                      ScheduleCase{"TomorrowsEarlyMorning", 10, 26, 28, Type::Tonight},
                      ScheduleCase{"TomorrowEvening", 10, 45, 47, Type::TomorrowNight},
                      ScheduleCase{"TodayAfternoon", 10, 14, 16, Type::Later},
                      ScheduleCase{"ThreeDaysAway", 10, 82, 84, Type::Unknown},
                      ScheduleCase{"NoEnd", 10, 23, std::nullopt, Type::Unknown},
                      ScheduleCase{"NoStart", 10, std::nullopt, 23, Type::Unknown}),
    [](const ::testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

TEST_F(KSAutoInstallForecastDateCacheTest, TheStartRoundsDownAndTheEndUpToWholeHours) {
    Locale::setCurrentLocale(Locale("de_DE"));
    KSAutoInstallForecastDateCache cache = cacheAt(10, 23.5, 27 + 40.0 / 60);
    EXPECT_EQ(cache.roundedStartDate(), at(23));
    EXPECT_EQ(cache.roundedEndDate(), at(28));
    EXPECT_EQ(cache.roundedStartTimeString(), "23:00");
    EXPECT_EQ(cache.roundedEndTimeString(), "04:00");
}

TEST_F(KSAutoInstallForecastDateCacheTest, AnEndOnTheHourIsKept) {
    EXPECT_EQ(cacheAt(10, 23, 28).roundedEndDate(), at(28));
}

TEST_F(KSAutoInstallForecastDateCacheTest, JapaneseTimesUseTheLocalesHourPattern) {
    Locale::setCurrentLocale(Locale("ja_JP"));
    const std::string start = cacheAt(10, 23.5, 27).roundedStartTimeString();
    EXPECT_NE(start.find("23"), std::string::npos) << start;
}

struct CardinalityCase {
    const char* locale;
    double hour;
    const char* expected;
};

class KSAutoInstallForecastCardinalityTest : public KSAutoInstallForecastDateCacheTest,
                                             public ::testing::WithParamInterface<CardinalityCase> {};

TEST_P(KSAutoInstallForecastCardinalityTest, OneOClockIsSingularOnEitherClock) {
    const CardinalityCase& c = GetParam();
    Locale::setCurrentLocale(Locale(c.locale));
    KSAutoInstallForecastDateCache cache = cacheAt(10, 23, 28);
    EXPECT_EQ(cache.formatCardinalityForDate(at(c.hour)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Hours, KSAutoInstallForecastCardinalityTest,
                         ::testing::Values(CardinalityCase{"en_US", 13, "SINGULAR"},
                                           CardinalityCase{"de_DE", 13, "PLURAL"},
                                           CardinalityCase{"en_US", 1, "SINGULAR"},
                                           CardinalityCase{"de_DE", 1, "SINGULAR"},
                                           CardinalityCase{"en_US", 2, "PLURAL"}));

TEST_F(KSAutoInstallForecastDateCacheTest, TheDescriptionNamesTheScheduleAndTheDates) {
    const std::string text = cacheAt(10, 23.5, 27).description();
    EXPECT_NE(text.find("ForecastScheduleType: Tonight"), std::string::npos) << text;
    EXPECT_NE(text.find("startDateRounded: 2027-01-05 23:00:00"), std::string::npos) << text;
}

} // namespace
