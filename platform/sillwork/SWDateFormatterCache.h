#pragma once

#include "foundation/Date.h"
#include "foundation/DateFormatter.h"
#include "foundation/Locale.h"
#include "foundation/TimeZone.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// Date formatters are costly to make, so the formats the system shows over
// and over are made once and shared. Formatters follow the current locale and
// the system time zone: when either has changed since they were made, the
// cache drops them all, makes new ones and tells the main queue through
// kDateTimeCacheChangedNotification. Safe from any thread.
class SWDateFormatterCache {
public:
    // Posted on the main queue when the cache finds that the locale or the
    // time zone its formatters were made for has changed.
    static constexpr std::string_view kDateTimeCacheChangedNotification = "SWDateTimeCacheChangedNotification";

    static std::shared_ptr<SWDateFormatterCache> sharedInstance();
    static std::shared_ptr<SWDateFormatterCache> sharedInstanceIfExists();

    // A formatter for a fixed pattern ("HH:mm"), in the current locale.
    std::shared_ptr<const DateFormatter> formatterWithDateFormat(const std::string& pattern);
    std::shared_ptr<const DateFormatter> formatterWithDateStyleTimeStyle(DateFormatter::Style dateStyle,
                                                                          DateFormatter::Style timeStyle);
    // Drops every formatter (they are made again on demand).
    void resetFormatters();

    // "2026-12-21 05:55:16 +0000": the date and time in the system time zone,
    // in digits that do not depend on the locale (for logs and histories).
    std::string formatDateAsLongYMDHMSZWithDate(Date date);
    // "Monday, December 21" and, on two lines, "Monday\nDecember 21": the
    // date headers of the today view, in the current locale.
    std::string formatDateAsDayOfWeekMonthDayStyle(Date date);
    std::string formatDateAsMultiLineDayOfWeekMonthDayStyle(Date date);
    // A countdown as a clock shows it ("4:59", "1:00:00"); a second that has
    // begun counts whole, and a time already past gets a minus sign.
    std::string formatAbbreviatedTimerDuration(TimeInterval seconds);
    // The time left of a snoozed alarm, in the countdown's form.
    std::string formatAlarmSnoozeDuration(TimeInterval seconds);

private:
    // The formatter kept under `key`, made and set up by `configure` when missing.
    std::shared_ptr<const DateFormatter> formatterForKey(const std::string& key,
                                                         const std::function<void(DateFormatter&)>& configure);

    std::mutex _mutex;
    std::map<std::string, std::shared_ptr<const DateFormatter>> _formatters;
    // What the formatters were made for.
    std::string _localeIdentifier;
    std::string _timeZoneName;
};
