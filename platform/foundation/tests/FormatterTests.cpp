/*
 * Sets up DateFormatter and NumberFormatter through their setters and compares the text they
 * return with fixed strings. The date tests share one moment, so differences in their output come
 * from the pattern, style, locale or zone. One test changes the static settings of TimeZone and
 * Locale instead, and checks that formatters built afterwards pick them up.
 */
#include "foundation/DateFormatter.h"
#include "foundation/Locale.h"
#include "foundation/NumberFormatter.h"
#include "foundation/TimeZone.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// 2027-01-01 00:00:00 UTC, where the test clock starts.
constexpr Date kNewYear = Date::withTimeIntervalSince1970(1798761600.0);

} // namespace

TEST(FormatterTests, DateByPatternInAZone) {
    DateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd HH:mm:ss zzz");
    EXPECT_EQ(formatter.stringFromDate(kNewYear), "2027-01-01 00:00:00 UTC");
    formatter.setTimeZone(TimeZone::withName("Europe/Berlin").value());
    // Berlin is one hour ahead of UTC in January, so midnight becomes 01:00. The zone field prints
    // an offset here, not an abbreviation such as CET. The pattern set earlier stays in force when
    // the zone changes.
    EXPECT_EQ(formatter.stringFromDate(kNewYear), "2027-01-01 01:00:00 GMT+1");
}

TEST(FormatterTests, DateByStyles) {
    struct Case {
        std::string locale;
        DateFormatter::Style dateStyle;
        DateFormatter::Style timeStyle;
        std::string expected;
    };
    // The space before AM is U+202F, a narrow no-break space, so an ordinary space would not
    // match. With both styles None the result is empty, not some default layout.
    const std::vector<Case> cases = {
        {"en-US", DateFormatter::Style::Short, DateFormatter::Style::None, "1/1/27"},
        {"en-US", DateFormatter::Style::Medium, DateFormatter::Style::None, "Jan 1, 2027"},
        {"en-US", DateFormatter::Style::Long, DateFormatter::Style::None, "January 1, 2027"},
        {"en-US", DateFormatter::Style::None, DateFormatter::Style::Short, "12:00\u202FAM"},
        {"de-DE", DateFormatter::Style::Medium, DateFormatter::Style::Short, "01.01.2027, 00:00"},
        {"en-US", DateFormatter::Style::None, DateFormatter::Style::None, ""},
    };
    for (const Case& c : cases) {
        DateFormatter formatter;
        formatter.setLocale(Locale(c.locale));
        formatter.setDateStyle(c.dateStyle);
        formatter.setTimeStyle(c.timeStyle);
        EXPECT_EQ(formatter.stringFromDate(kNewYear), c.expected) << c.locale;
    }
}

TEST(FormatterTests, FormattersStartWithTheDeviceSettings) {
    // Both settings go in before the formatters are built, which get no zone or locale of their
    // own. New York is five hours behind UTC in January, so the New Year midnight reads 19:00 on
    // 31 December.
    TimeZone::setSystemTimeZone(TimeZone::withName("America/New_York").value());
    Locale::setCurrentLocale(Locale("de-DE"));
    DateFormatter dates;
    dates.setDateFormat("d. MMMM HH:mm");
    EXPECT_EQ(dates.stringFromDate(kNewYear), "31. Dezember 19:00");
    EXPECT_EQ(NumberFormatter().stringFromNumber(1234.5), "1.234,5");
}

TEST(FormatterTests, Numbers) {
    struct Case {
        std::string locale;
        NumberFormatter::Style style;
        double number;
        std::string expected;
    };
    // Decimal keeps three fraction digits, so 1234.5678 ends in 568. Percent multiplies by 100 and
    // rounds to a whole number: 0.256 is 25.6 and prints as 26%. German puts a no-break space,
    // U+00A0, before the sign.
    const std::vector<Case> cases = {
        {"en-US", NumberFormatter::Style::Decimal, 1234.5678, "1,234.568"},
        {"en-US", NumberFormatter::Style::Decimal, -3, "-3"},
        {"de-DE", NumberFormatter::Style::Decimal, 1234.5678, "1.234,568"},
        {"en-US", NumberFormatter::Style::Percent, 0.256, "26%"},
        {"en-US", NumberFormatter::Style::Percent, 1, "100%"},
        {"de-DE", NumberFormatter::Style::Percent, 0.5, "50\u00A0%"},
    };
    for (const Case& c : cases) {
        NumberFormatter formatter;
        formatter.setLocale(Locale(c.locale));
        formatter.setNumberStyle(c.style);
        EXPECT_EQ(formatter.stringFromNumber(c.number), c.expected) << c.locale << " " << c.number;
    }
}

TEST(FormatterTests, UnknownLocaleStillFormats) {
    DateFormatter dates;
    dates.setLocale(Locale("no such locale!"));
    dates.setDateStyle(DateFormatter::Style::Medium);
    EXPECT_NE(dates.stringFromDate(kNewYear).find("2027"), std::string::npos);
    NumberFormatter numbers;
    numbers.setLocale(Locale("no such locale!"));
    // Looks for 234 alone, so the test passes whether or not the fallback puts a separator after
    // the 1.
    EXPECT_NE(numbers.stringFromNumber(1234.5).find("234"), std::string::npos);
}
