/*
 * Turns the current wallpaper into small numbers for the analytics counters. An update first puts
 * the values of the given locations back to -1 and then fills in what it knows; nothing of this is
 * sent until the save call, which skips what is still -1. The play count goes another way: it is
 * kept in the wallpaper defaults, not in this object, and is sent at once with each play.
 */
#include "wallpaper/KSWallpaperTallydLogger.h"

#include "base/KSDefaults.h"
#include "base/KSShellServices.h"

#include "analytics/AnalyticsCounters.h"
#include "foundation/Calendar.h"
#include "foundation/Clock.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSWallpaperDefaults.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace {

constexpr const char* kLockscreenTypeKey = "com.orvane.kestrine.wallpaper.lockscreen.type";
constexpr const char* kLockscreenIdentifierKey = "com.orvane.kestrine.wallpaper.lockscreen.identifier";
constexpr const char* kHomescreenTypeKey = "com.orvane.kestrine.wallpaper.homescreen.type";
constexpr const char* kHomescreenIdentifierKey = "com.orvane.kestrine.wallpaper.homescreen.identifier";
constexpr const char* kShimraEnabledKey = "com.orvane.kestrine.shimrawallpaper.enabled";
constexpr const char* kSharedKey = "com.orvane.kestrine.wallpaper.shared";
constexpr const char* kShimraPlayCountKey = "com.orvane.kestrine.shimrawallpaper.playcount";
// Must stay in ascending order, because playCountBucket keeps the last entry that fits.
constexpr std::array<std::int64_t, 7> kPlayCountBuckets{1, 10, 20, 50, 100, 500, 1000};

// The leading integer of the name, as a number's integer value reads it: 0
// when the name does not begin with one.
std::int64_t integerValueOfName(const std::string& name) {
    // Parsing stops at the first character that is no digit: "12abc" gives 12. A sign is accepted,
    // so "-3" gives -3, which the update below discards.
    return static_cast<std::int64_t>(std::strtoll(name.c_str(), nullptr, 10));
}

} // namespace

KSWallpaperTallydLogger::KSWallpaperTallydLogger() { _clearTallydKeysForLocations(KSFWallpaperLocationBoth); }

void KSWallpaperTallydLogger::_clearTallydKeysForLocations(KSFWallpaperLocations locations) {
    if (locations & KSFWallpaperLocationLockScreen) {
        _lockscreenWallpaperType = -1;
        _lockscreenWallpaperIdentifier = -1;
        _shimraWallpaperEnabled = -1;
    }
    if (locations & KSFWallpaperLocationHomeScreen) {
        _homescreenWallpaperType = -1;
        _homescreenWallpaperIdentifier = -1;
    }
    // Sharing concerns both locations, so clearing either one makes it unknown.
    _sharedWallpaper = -1;
}

void KSWallpaperTallydLogger::updateWallpaperTallydKeysForLocationsWithHasVideoHasProceduralName(
    KSFWallpaperLocations locations, bool hasVideo, bool hasProcedural, const std::string& name) {
    _clearTallydKeysForLocations(locations);
    // Procedural wins over the video flag and the name. Otherwise a name raises the kind by two: a
    // video is 2 without a name and 4 with one.
    std::int64_t type = kTypeProcedural;
    if (!hasProcedural) {
        type = name.empty() ? (hasVideo ? kTypeVideo : kTypeStill) : (hasVideo ? kTypeNamedVideo : kTypeNamedStill);
    }
    const bool lock = locations & KSFWallpaperLocationLockScreen;
    const bool home = locations & KSFWallpaperLocationHomeScreen;
    if (lock) _lockscreenWallpaperType = type;
    if (home) _homescreenWallpaperType = type;
    if (!name.empty()) {
        // A name that does not start with a number reads 0 and is reported as identifier 0; a
        // negative number leaves the identifier at -1, so it is not sent.
        if (const std::int64_t identifier = integerValueOfName(name); identifier >= 0) {
            if (lock) _lockscreenWallpaperIdentifier = identifier;
            if (home) _homescreenWallpaperIdentifier = identifier;
        }
    }
    if (lock) _shimraWallpaperEnabled = hasVideo ? 1 : 0;
    // An update for one location records 0, while the other location keeps the type and identifier
    // of its own last update.
    _sharedWallpaper = locations == KSFWallpaperLocationBoth ? 1 : 0;
}

void KSWallpaperTallydLogger::saveWallpaperTallydCurrentValues() const {
    const auto counters = AnalyticsCounters::sharedInstance();
    for (const auto& [key, value] : {std::pair{kLockscreenTypeKey, _lockscreenWallpaperType},
                                     std::pair{kLockscreenIdentifierKey, _lockscreenWallpaperIdentifier},
                                     std::pair{kHomescreenTypeKey, _homescreenWallpaperType},
                                     std::pair{kHomescreenIdentifierKey, _homescreenWallpaperIdentifier},
                                     std::pair{kShimraEnabledKey, _shimraWallpaperEnabled},
                                     std::pair{kSharedKey, _sharedWallpaper}}) {
        // 0 is a real answer here, such as procedural or not shared, so the test must let it
        // through.
        if (value >= 0) counters->setValueForScalarKey(key, value);
    }
}

std::int64_t KSWallpaperTallydLogger::playCountBucket(std::int64_t count) {
    std::int64_t bucket = 0;
    for (const std::int64_t candidate : kPlayCountBuckets) {
        // For 75 the entries 1, 10, 20 and 50 fit in turn, and 50 remains.
        if (candidate <= count) bucket = candidate;
    }
    return bucket;
}

void KSWallpaperTallydLogger::incrementShimraPlayCount() {
    const auto defaults = KSShellServices::current().base().localDefaults()->wallpaperDefaults();
    const Date now = Clock::current().now();
    const Calendar calendar = Calendar::currentCalendar();
    const std::optional<Date> lastPlayed = defaults->dateShimraWallpaperLastPlayed();
    std::int64_t count = 1;
    // Comparing the starts of the days makes this a calendar day, not 24 hours: plays at 23:59 and
    // 00:01 count for different days.
    if (lastPlayed && calendar.startOfDayForDate(*lastPlayed).timeIntervalSinceReferenceDate() ==
                          calendar.startOfDayForDate(now).timeIntervalSinceReferenceDate()) {
        count = defaults->shimraWallpaperPlayCount() + 1;
    } else {
        // Stored at the first play of a day; later plays that day leave it alone. The count then
        // restarts at 1 and replaces the previous day's.
        defaults->setDateShimraWallpaperLastPlayed(now);
    }
    defaults->setShimraWallpaperPlayCount(count);
    // The defaults keep the exact count while the counter gets the bucket, so plays 10 to 19 of a
    // day all send 10.
    AnalyticsCounters::sharedInstance()->setValueForScalarKey(kShimraPlayCountKey, playCountBucket(count));
}
