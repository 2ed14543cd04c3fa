/*
 * Sorts an auto-install window into tonight, tomorrow night or later, and turns its two ends into
 * whole hours and short local time strings. The constructor sorts and rounds once, from a single
 * reading of the clock, so the type does not move on as time passes. The strings and the singular
 * or plural form are worked out at each call from dates already rounded, through one formatter
 * made on first need. That formatter takes the calendar's time zone, so the hour tested is the
 * hour shown.
 */
#include "update/KSAutoInstallForecastDateCache.h"

#include "kestrineservices/KSLoggingSubsystem.h"

#include "sillwork/SWDateFormatterCache.h"

#include <array>

using ScheduleType = KSAutoInstallForecastScheduleType;

namespace {

// The night starts five minutes before 20:00 and ends five minutes after 05:00.
constexpr int kNightStartHour = 19;
constexpr int kNightStartMinute = 55;
constexpr int kNightEndHour = 5;
constexpr int kNightEndMinute = 5;

// Both ends are exclusive: a forecast of exactly 20:00 to 05:00 fits a night of 19:55 to 05:05,
// while one that starts at 19:55 sharp does not.
struct Window {
    Date start;
    Date end;
    bool contains(Date from, Date to) const { return from > start && to < end; }
};

// Cuts a date down to its hour, so 22:40:10 gives 22:00:00. Empty when the calendar cannot build
// the date.
std::optional<Date> topOfHour(const Calendar& calendar, Date date) {
    DateComponents components = calendar.componentsFromDate(date);
    components.minute = 0;
    components.second = 0;
    components.weekday.reset();
    return calendar.dateFromComponents(components);
}

// The night that begins `dayOffset` days after the day of `now`.
std::optional<Window> nightWindow(const Calendar& calendar, Date now, int dayOffset) {
    DateComponents day = calendar.componentsFromDate(now);
    // The weekday belongs to the day of `now` and would contradict the shifted day numbers below.
    day.weekday.reset();
    DateComponents start = day;
    // The day number may leave the month: with an offset of -1 on the 1st it is 0, and the end of
    // a night begun on the 31st has day 32. The calendar has to carry these over.
    start.day = *day.day + dayOffset;
    start.hour = kNightStartHour;
    start.minute = kNightStartMinute;
    start.second = 0;
    DateComponents end = day;
    end.day = *day.day + dayOffset + 1;
    end.hour = kNightEndHour;
    end.minute = kNightEndMinute;
    end.second = 0;
    std::optional<Date> startDate = calendar.dateFromComponents(start);
    std::optional<Date> endDate = calendar.dateFromComponents(end);
    if (!startDate || !endDate) {
        return std::nullopt;
    }
    return Window{*startDate, *endDate};
}

} // namespace

std::optional<std::string> KSAutoInstallForecastTimeName(KSAutoInstallForecastScheduleType type) {
    static constexpr std::array<const char*, 4> kNames = {"Unknown", "Tonight", "TomorrowNight", "Later"};
    // Taken as unsigned, so the one upper bound below covers every value without a name.
    const auto index = static_cast<std::uint64_t>(type);
    if (index >= kNames.size()) {
        return std::nullopt;
    }
    return kNames[index];
}

KSAutoInstallForecastDateCache::KSAutoInstallForecastDateCache(SUAutoInstallForecast forecast)
    : _forecast(forecast), _calendar(Calendar::currentCalendar()) {
    _parseForecast();
}

void KSAutoInstallForecastDateCache::_parseForecast() {
    if (_forecast.startDate) {
        _roundedStartDate = topOfHour(_calendar, *_forecast.startDate);
    }
    if (_forecast.endDate) {
        Date end = *_forecast.endDate;
        // An end past the hour is rounded up by adding an hour before the cut: 04:10 becomes
        // 05:10, then 05:00. Only minutes count, so 04:00:30 stays at 04:00.
        if (_calendar.componentsFromDate(end).minute.value_or(0) != 0) {
            end = end.dateByAddingTimeInterval(3600);
        }
        _roundedEndDate = topOfHour(_calendar, end);
    }

    const Date now = Date::now();
    // From here on an early return leaves the type Unknown, though any rounded date already set
    // stays usable.
    if (!_forecast.startDate || !_forecast.endDate || !_roundedStartDate || !_roundedEndDate) {
        return;
    }
    const Date start = *_forecast.startDate;
    const Date end = *_forecast.endDate;
    const std::optional<Date> twoDaysFromNow = _calendar.dateByAddingComponentsToDate(DateComponents{.day = 2}, now);
    if (!twoDaysFromNow || start > *twoDaysFromNow) {
        return;
    }
    const Date startDay = _calendar.startOfDayForDate(start);
    const bool startsToday = startDay == _calendar.startOfDayForDate(now);
    const bool startsTomorrow = startDay == _calendar.nextMidnightAfterDate(now);
    const std::optional<Window> lastNight = nightWindow(_calendar, now, -1);
    const std::optional<Window> tonight = nightWindow(_calendar, now, 0);
    const std::optional<Window> tomorrowNight = nightWindow(_calendar, now, 1);
    if (!lastNight || !tonight || !tomorrowNight) {
        return;
    }

    // Later stands unless a night below holds the whole forecast. It is also the answer for a
    // start before today or after tomorrow.
    _scheduleType = ScheduleType::Later;
    // Before 05:05 the night that began yesterday still counts as the current one, which shifts
    // what "tonight" means.
    const bool stillLastNight = now < lastNight->end;
    if (startsToday) {
        // A start after midnight today, say 02:00 to 04:00. At 01:00 that is Tonight, but at 10:00
        // that night is over and the type stays Later.
        if (lastNight->contains(start, end)) {
            if (stillLastNight) {
                _scheduleType = ScheduleType::Tonight;
            }
        } else if (tonight->contains(start, end)) {
            // For 22:00 today to 04:00, a reader at 01:00 is still in the previous night, so this
            // is TomorrowNight. At 10:00 it is Tonight.
            if (stillLastNight) {
                _scheduleType = ScheduleType::TomorrowNight;
            } else {
                _scheduleType = ScheduleType::Tonight;
                KSLogCommon().error("TODAY: _isWithinTonightWithStartDate3: _scheduleType = Tonight");
            }
        }
    } else if (startsTomorrow) {
        // A start after midnight, such as 02:00 tomorrow, belongs to the night that begins this
        // evening.
        if (tonight->contains(start, end)) {
            _scheduleType = ScheduleType::Tonight;
        } else if (tomorrowNight->contains(start, end)) {
            _scheduleType = ScheduleType::TomorrowNight;
        }
    }
}

// Made once and kept, so the locale is the one in force at the first call. The unguarded lazy
// creation relies on use from one thread.
const DateFormatter& KSAutoInstallForecastDateCache::_timeFormatter() const {
    if (!_formatter) {
        _formatter = std::make_unique<DateFormatter>();
        const Locale locale = Locale::currentLocale();
        _formatter->setLocale(locale);
        _formatter->setTimeZone(_calendar.timeZone());
        if (locale.localeIdentifier() == "ja_JP") {
            // The "j" template asks for the hour alone, in the locale's preferred hour cycle.
            _formatter->setDateFormat(DateFormatter::dateFormatFromTemplate("j", locale));
        } else {
            _formatter->setDateStyle(DateFormatter::Style::None);
            _formatter->setTimeStyle(DateFormatter::Style::Short);
        }
    }
    return *_formatter;
}

std::string KSAutoInstallForecastDateCache::_timeString(const std::optional<Date>& date) const {
    return date ? _timeFormatter().stringFromDate(*date) : std::string();
}

std::string KSAutoInstallForecastDateCache::roundedStartTimeString() const { return _timeString(_roundedStartDate); }

std::string KSAutoInstallForecastDateCache::roundedEndTimeString() const { return _timeString(_roundedEndDate); }

std::string KSAutoInstallForecastDateCache::formatCardinalityForStartTime() const {
    return formatCardinalityForDate(_roundedStartDate);
}

std::string KSAutoInstallForecastDateCache::formatCardinalityForEndTime() const {
    return formatCardinalityForDate(_roundedEndDate);
}

std::string KSAutoInstallForecastDateCache::formatCardinalityForDate(std::optional<Date> date) const {
    if (!date) {
        return "PLURAL";
    }
    const int hour = _calendar.componentsFromDate(*date).hour.value_or(0);
    const std::string pattern = _timeFormatter().effectiveDateFormat();
    // H and k are the 24-hour letters of a date pattern.
    const bool uses24HourClock = pattern.find_first_of("Hk") != std::string::npos;
    // The hour as read decides: 13:00 shown as 1 PM is singular, shown as 13:00 it is plural, and
    // 01:00 is singular on both clocks.
    return hour == 1 || (hour == 13 && !uses24HourClock) ? "SINGULAR" : "PLURAL";
}

std::string KSAutoInstallForecastDateCache::description() const {
    const std::shared_ptr<SWDateFormatterCache> dates = SWDateFormatterCache::sharedInstance();
    const auto format = [&](const std::optional<Date>& date) {
        return date ? dates->formatDateAsLongYMDHMSZWithDate(*date) : std::string("(null)");
    };
    return "<KSAutoInstallForecastDateCache ForecastScheduleType: " +
           KSAutoInstallForecastTimeName(_scheduleType).value_or("(null)") +
           "; startDate: " + format(_forecast.startDate) + "; startDateRounded: " + format(_roundedStartDate) +
           "; startDateFormattedAndRounded: " + roundedStartTimeString() + "; endDate: " +
           format(_forecast.endDate) + "; endDateRounded: " + format(_roundedEndDate) +
           "; endDateFormattedAndRounded: " + roundedEndTimeString() + ">";
}
