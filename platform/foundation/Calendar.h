#pragma once

#include "foundation/Date.h"
#include "foundation/Locale.h"
#include "foundation/TimeZone.h"

#include <memory>
#include <optional>

// The calendar fields of a date. An absent field is not given (when adding:
// zero).
struct DateComponents {
    std::optional<int> era{}; // 0 before Christ, 1 after
    std::optional<int> year{};
    std::optional<int> month{}; // 1 to 12
    std::optional<int> day{};   // of the month, from 1
    std::optional<int> hour{};  // 0 to 23
    std::optional<int> minute{};
    std::optional<int> second{};
    std::optional<int> weekday{}; // 1 Sunday to 7 Saturday; only read from a date

    bool operator==(const DateComponents& other) const = default;
};

// The gregorian calendar in one time zone and locale. Days are calendar days:
// adding a day keeps the time of day, and a day across a daylight-saving
// change lasts 23 or 25 hours.
class Calendar {
public:
    Calendar(TimeZone timeZone, Locale locale);
    // The calendar of the device as it is set now (system time zone, current locale).
    static Calendar currentCalendar();

    const TimeZone& timeZone() const { return _timeZone; }
    const Locale& locale() const { return _locale; }

    // Every field of DateComponents for `date` in this calendar's time zone.
    DateComponents componentsFromDate(Date date) const;
    // The date of the given fields; absent fields take their value from
    // 1970-01-01 00:00:00, out-of-range values carry over (month 13 is January
    // of the next year) and the weekday is ignored. A wall time that a
    // daylight-saving change skips moves forward by the gap; one that it
    // repeats means the first of the two. Nothing when the values are too
    // large to give a date.
    std::optional<Date> dateFromComponents(const DateComponents& components) const;
    // `date` moved by the given years, months, days, hours, minutes and
    // seconds (in that order; era and weekday are ignored). Nothing when the
    // result is out of range.
    std::optional<Date> dateByAddingComponentsToDate(const DateComponents& components, Date date) const;

    // The first instant of the calendar day of `date`.
    Date startOfDayForDate(Date date) const;
    // The first instant of the calendar day after that of `date`.
    Date nextMidnightAfterDate(Date date) const;

private:
    struct Prototype;
    // The start of the calendar day `days` after that of `date`.
    Date startOfDayOffsetByDays(Date date, int days) const;

    TimeZone _timeZone;
    Locale _locale;
    std::shared_ptr<const Prototype> _prototype;
};
