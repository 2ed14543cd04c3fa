/*
 * Converts between a Date, which counts seconds from 2001-01-01 UTC, and its XML text, working
 * through whole days since 1970-01-01. Formatting floors the seconds, splits them into a day
 * number and a second of the day, and turns the day number into year, month and day. Parsing goes
 * the other way, checking layout and ranges before any arithmetic, then joining a fraction to the
 * whole seconds as decimal text. The functions share no state, and bad input gives nullopt.
 */
#include "foundation/XMLPropertyListDate.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// 978307200 is 11323 days of 86400 seconds, the span from 1970-01-01 to 2001-01-01.
constexpr std::int64_t kReferenceDateSince1970 = 978307200;
// 0000-01-01T00:00:00Z and 10000-01-01T00:00:00Z, in seconds since the reference date.
constexpr double kEarliest = -63145526400.0;
// Exclusive bound: year 10000 would need a fifth digit.
constexpr double kEnd = 252423993600.0;

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// Rounds toward minus infinity, where plain division rounds toward zero: -1 by 86400 gives -1, so
// the second before 1970 falls on day -1 and its second of the day, 86399, stays positive.
std::int64_t floorDivide(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a date of the proleptic gregorian calendar.
std::int64_t daysFromCivil(CivilDate date) {
    // Years are counted from March, so a leap day comes last in its year and January and February
    // belong to the year before. For 2001-01-01 the year is 2000, the era 5, the day of the year
    // 306, and the result 5 * 146097 + 306 - 719468 = 11323.
    const std::int64_t year = date.year - (date.month <= 2);
    const std::int64_t era = floorDivide(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Inverse of daysFromCivil: 11323 gives era 5, day of era 306, month index 10 counted from March,
// and so 2001-01-01.
CivilDate civilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = floorDivide(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    // The subtractions take out the leap days passed so far in the era, so that dividing by 365
    // does not run into the next year early.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const auto day = static_cast<unsigned>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const auto month = static_cast<unsigned>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

// The month must be 1 to 12, since it indexes the table; parse checks that first in the same
// condition.
unsigned daysInMonth(std::int64_t year, unsigned month) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// 1 - 0.digits, as digits of the same length ("25" gives "75"); the last of
// `digits` is not zero.
std::string complement(std::string_view digits) {
    // 10^n - digits: nines' complement plus one, which carries nowhere when the
    // last digit is not zero.
    std::string out(digits);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A zero in last place would give 10 here, which is no digit; hence the trailing zeros
        // have to go first.
        out[i] = static_cast<char>('0' + ((i + 1 == out.size() ? 10 : 9) - (out[i] - '0')));
    }
    return out;
}

std::string_view withoutTrailingZeros(std::string_view digits) {
    while (!digits.empty() && digits.back() == '0') {
        digits.remove_suffix(1);
    }
    return digits;
}

bool readNumber(std::string_view text, std::size_t at, std::size_t length, unsigned& value) {
    const char* begin = text.data() + at;
    auto [end, error] = std::from_chars(begin, begin + length, value);
    return error == std::errc() && end == begin + length;
}

} // namespace

std::optional<std::string> XMLPropertyListDate::format(Date date) {
    const double t = date.timeIntervalSinceReferenceDate();
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(t >= kEarliest && t < kEnd)) {
        return std::nullopt;
    }
    // The floor comes before the cast, which would truncate toward zero: -0.5 has to become -1,
    // giving 2000-12-31T23:59:59Z.
    const std::int64_t since1970 = static_cast<std::int64_t>(std::floor(t)) + kReferenceDateSince1970;
    const std::int64_t days = floorDivide(since1970, kSecondsPerDay);
    const std::int64_t secondOfDay = since1970 - days * kSecondsPerDay;
    const CivilDate civil = civilFromDays(days);
    char formatted[64];
    std::snprintf(formatted, sizeof formatted, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ",
                  static_cast<long long>(civil.year), civil.month, civil.day,
                  static_cast<long long>(secondOfDay / 3600), static_cast<long long>(secondOfDay / 60 % 60),
                  static_cast<long long>(secondOfDay % 60));
    return std::string(formatted);
}

std::optional<Date> XMLPropertyListDate::parse(std::string_view text) {
    // "YYYY-MM-DDTHH:MM:SS", then an optional fraction, then "Z".
    constexpr std::size_t kWholeLength = 19;
    // The length test comes first, so the fixed positions after it are within the text.
    if (text.size() < kWholeLength + 1 || text.back() != 'Z' || text[4] != '-' || text[7] != '-' ||
        text[10] != 'T' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!readNumber(text, 0, 4, year) || !readNumber(text, 5, 2, month) || !readNumber(text, 8, 2, day) ||
        !readNumber(text, 11, 2, hour) || !readNumber(text, 14, 2, minute) ||
        !readNumber(text, 17, 2, second)) {
        return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59) {
        return std::nullopt;
    }
    std::string_view fraction = text.substr(kWholeLength, text.size() - kWholeLength - 1);
    if (!fraction.empty()) {
        if (fraction.size() < 2 || fraction.front() != '.' ||
            fraction.find_first_not_of("0123456789", 1) != std::string_view::npos) {
            return std::nullopt;
        }
        // A fraction of zeros alone becomes empty here and takes the whole-second path below.
        fraction = withoutTrailingZeros(fraction.substr(1));
    }
    const std::int64_t whole = daysFromCivil({year, month, day}) * kSecondsPerDay + hour * 3600 +
                               minute * 60 + second - kReferenceDateSince1970;
    if (fraction.empty()) {
        return Date::withTimeIntervalSinceReferenceDate(static_cast<double>(whole));
    }
    // Read whole + 0.fraction as one decimal, so that it rounds once, to the
    // date that was written.
    const std::string decimal = whole >= 0 ? std::to_string(whole) + "." + std::string(fraction)
                                           : "-" + std::to_string(-whole - 1) + "." + complement(fraction);
    double t = 0;
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), t);
    return Date::withTimeIntervalSinceReferenceDate(t);
}
