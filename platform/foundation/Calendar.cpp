#include "foundation/Calendar.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>

struct Calendar::Prototype {
    // Never used directly: ICU calendars change as they compute, so every call works on a clone.
    std::unique_ptr<const icu::Calendar> calendar;

    std::unique_ptr<icu::Calendar> working(UDate milliseconds, UErrorCode& status) const {
        std::unique_ptr<icu::Calendar> clone(calendar->clone());
        clone->setTime(milliseconds, status);
        return clone;
    }
};

namespace {

UDate icuDate(Date date) {
    return date.timeIntervalSince1970() * 1000.0;
}

std::optional<Date> dateFromICU(const icu::Calendar& calendar, UDate fraction = 0) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate milliseconds = calendar.getTime(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return Date::withTimeIntervalSince1970((milliseconds + fraction) / 1000.0);
}

// Sets `field` to `value + offset` when the value is given; false when that
// does not fit a calendar field.
bool setField(icu::Calendar& calendar, UCalendarDateFields field, std::optional<int> value, int offset = 0) {
    if (!value) {
        return true;
    }
    const std::int64_t shifted = std::int64_t{*value} + offset;
    if (shifted < std::numeric_limits<int32_t>::min() || shifted > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    calendar.set(field, static_cast<int32_t>(shifted));
    return true;
}

} // namespace

Calendar::Calendar(TimeZone timeZone, Locale locale)
    : _timeZone(std::move(timeZone)), _locale(std::move(locale)) {
    // Any locale identifier gives a calendar: unknown ones fall back to the root locale's data.
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(_timeZone.name())),
        icu::Locale(_locale.localeIdentifier().c_str()), status);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    _prototype = std::make_shared<const Prototype>(Prototype{std::move(calendar)});
}

Calendar Calendar::currentCalendar() {
    return Calendar(TimeZone::systemTimeZone(), Locale::currentLocale());
}

DateComponents Calendar::componentsFromDate(Date date) const {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = _prototype->working(icuDate(date), status);
    auto field = [&](UCalendarDateFields name, int offset = 0) {
        return calendar->get(name, status) + offset;
    };
    DateComponents components{
        .era = field(UCAL_ERA),
        .year = field(UCAL_YEAR),
        .month = field(UCAL_MONTH, 1),
        .day = field(UCAL_DATE),
        .hour = field(UCAL_HOUR_OF_DAY),
        .minute = field(UCAL_MINUTE),
        .second = field(UCAL_SECOND),
        .weekday = field(UCAL_DAY_OF_WEEK),
    };
    return U_SUCCESS(status) ? components : DateComponents{};
}

std::optional<Date> Calendar::dateFromComponents(const DateComponents& components) const {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = _prototype->working(0, status);
    calendar->clear();
    const bool fits = setField(*calendar, UCAL_ERA, components.era) &&
                      setField(*calendar, UCAL_YEAR, components.year) &&
                      setField(*calendar, UCAL_MONTH, components.month, -1) &&
                      setField(*calendar, UCAL_DATE, components.day) &&
                      setField(*calendar, UCAL_HOUR_OF_DAY, components.hour) &&
                      setField(*calendar, UCAL_MINUTE, components.minute) &&
                      setField(*calendar, UCAL_SECOND, components.second);
    if (!fits || U_FAILURE(status)) {
        return std::nullopt;
    }
    return dateFromICU(*calendar);
}

std::optional<Date> Calendar::dateByAddingComponentsToDate(const DateComponents& components,
                                                           Date date) const {
    // The calendar keeps whole milliseconds (and only sometimes the rest): it
    // works on those, and the rest of the date's fraction is carried over.
    const UDate milliseconds = icuDate(date);
    const UDate wholeMilliseconds = std::floor(milliseconds);
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = _prototype->working(wholeMilliseconds, status);
    const std::initializer_list<std::pair<UCalendarDateFields, std::optional<int>>> amounts = {
        {UCAL_YEAR, components.year},     {UCAL_MONTH, components.month},
        {UCAL_DATE, components.day},      {UCAL_HOUR_OF_DAY, components.hour},
        {UCAL_MINUTE, components.minute}, {UCAL_SECOND, components.second},
    };
    for (const auto& [field, amount] : amounts) {
        if (amount.value_or(0) != 0) {
            calendar->add(field, *amount, status);
        }
    }
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return dateFromICU(*calendar, milliseconds - wholeMilliseconds);
}

Date Calendar::startOfDayForDate(Date date) const {
    return startOfDayOffsetByDays(date, 0);
}

Date Calendar::nextMidnightAfterDate(Date date) const {
    return startOfDayOffsetByDays(date, 1);
}

Date Calendar::startOfDayOffsetByDays(Date date, int days) const {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = _prototype->working(icuDate(date), status);
    // Setting the fields, rather than adding time, keeps to the calendar day
    // whatever its length; a midnight that a daylight-saving change skips
    // becomes the first instant of the day.
    calendar->set(UCAL_DATE, calendar->get(UCAL_DATE, status) + days);
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    // Only a date beyond the calendar's range fails; it stays as it is.
    return U_SUCCESS(status) ? dateFromICU(*calendar).value_or(date) : date;
}
