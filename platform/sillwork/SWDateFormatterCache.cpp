/*
 * Keeps configured date formatters in a map by key and formats dates and durations with them.
 * Requests for a formatter go through formatterForKey, which first compares the current locale and
 * time zone with those the map was filled for and empties it when either differs. The map and the
 * two remembered names are guarded by one mutex; formatting itself happens after it is released.
 */
#include "sillwork/SWDateFormatterCache.h"

#include "sillwork/SWFormattedTime.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <cmath>

std::shared_ptr<SWDateFormatterCache> SWDateFormatterCache::sharedInstance() {
    return SharedInstance<SWDateFormatterCache>::get([] { return std::make_shared<SWDateFormatterCache>(); });
}

std::shared_ptr<SWDateFormatterCache> SWDateFormatterCache::sharedInstanceIfExists() {
    return SharedInstance<SWDateFormatterCache>::ifExists();
}

// `configure` runs only when the key has no formatter, so the key must stand for everything it
// sets. It runs with the mutex held, which is not recursive, so it must not call back into this
// cache.
std::shared_ptr<const DateFormatter> SWDateFormatterCache::formatterForKey(
    const std::string& key, const std::function<void(DateFormatter&)>& configure) {
    std::string localeIdentifier = Locale::currentLocale().localeIdentifier();
    std::string timeZoneName = TimeZone::systemTimeZone().name();
    std::shared_ptr<const DateFormatter> result;
    bool changed = false;
    {
        std::lock_guard lock(_mutex);
        if (localeIdentifier != _localeIdentifier || timeZoneName != _timeZoneName) {
            // The first formatters of the process are no change.
            changed = !_localeIdentifier.empty();
            _formatters.clear();
            _localeIdentifier = std::move(localeIdentifier);
            _timeZoneName = std::move(timeZoneName);
        }
        // A missing key gets a null entry here, filled just below. Testing the pointer rather than
        // the key's presence means that an entry left null by a throwing `configure` is tried
        // again.
        auto& formatter = _formatters[key];
        if (!formatter) {
            auto made = std::make_shared<DateFormatter>();
            configure(*made);
            formatter = std::move(made);
        }
        result = formatter;
    }
    if (changed) {
        // Observers run later on the main queue, not inside the call that noticed the change,
        // whichever thread made it.
        DispatchQueue::main()->async([] {
            NotificationCenter::defaultCenter()->post(std::string(kDateTimeCacheChangedNotification));
        });
    }
    return result;
}

std::shared_ptr<const DateFormatter> SWDateFormatterCache::formatterWithDateFormat(const std::string& pattern) {
    return formatterForKey("format:" + pattern, [&](DateFormatter& formatter) { formatter.setDateFormat(pattern); });
}

std::shared_ptr<const DateFormatter> SWDateFormatterCache::formatterWithDateStyleTimeStyle(
    DateFormatter::Style dateStyle, DateFormatter::Style timeStyle) {
    // The comma keeps pairs apart: 1 and 12 give "styles:1,12", 11 and 2 give "styles:11,2".
    std::string key = "styles:" + std::to_string(static_cast<int>(dateStyle)) + "," +
                      std::to_string(static_cast<int>(timeStyle));
    return formatterForKey(key, [&](DateFormatter& formatter) {
        formatter.setDateStyle(dateStyle);
        formatter.setTimeStyle(timeStyle);
    });
}

// The remembered locale and time zone stay, so a reset alone posts no notification. Formatters
// already handed out live on with their holders.
void SWDateFormatterCache::resetFormatters() {
    std::lock_guard lock(_mutex);
    _formatters.clear();
}

std::string SWDateFormatterCache::formatDateAsLongYMDHMSZWithDate(Date date) {
    auto formatter = formatterForKey("longYMDHMSZ", [](DateFormatter& formatter) {
        // The fixed locale keeps the user's language and clock settings from altering the
        // pattern's output.
        formatter.setLocale(Locale("en_US_POSIX"));
        formatter.setDateFormat("yyyy-MM-dd HH:mm:ss Z");
    });
    return formatter->stringFromDate(date);
}

std::string SWDateFormatterCache::formatDateAsDayOfWeekMonthDayStyle(Date date) {
    auto formatter = formatterForKey("dayOfWeekMonthDay",
                                     [](DateFormatter& formatter) { formatter.setDateFormat("EEEE, MMMM d"); });
    return formatter->stringFromDate(date);
}

std::string SWDateFormatterCache::formatDateAsMultiLineDayOfWeekMonthDayStyle(Date date) {
    auto formatter = formatterForKey("multiLineDayOfWeekMonthDay",
                                     [](DateFormatter& formatter) { formatter.setDateFormat("EEEE'\n'MMMM d"); });
    return formatter->stringFromDate(date);
}

std::string SWDateFormatterCache::formatAbbreviatedTimerDuration(TimeInterval seconds) {
    // Rounding up turns 298.2 seconds into 299, shown as "4:59".
    return SWFormattedTimeFromSeconds(std::ceil(seconds));
}

std::string SWDateFormatterCache::formatAlarmSnoozeDuration(TimeInterval seconds) {
    return formatAbbreviatedTimerDuration(seconds);
}
