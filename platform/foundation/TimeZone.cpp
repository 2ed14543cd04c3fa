/*
 * Answers offset and transition questions by passing dates to an ICU zone, converting between
 * seconds since 1970 and ICU's milliseconds. Each zone comes from withName(), and copies share its
 * constant ICU object. The system zone is a single value in a singleton, copied out or replaced
 * whole under that singleton's mutex.
 */
#include "foundation/TimeZone.h"

#include "foundation/SingletonRegistry.h"

#include <unicode/basictz.h>
#include <unicode/tzrule.h>
#include <unicode/tztrans.h>
#include <unicode/ucal.h>

#include <mutex>

struct TimeZone::Zone {
    std::string name;
    std::unique_ptr<const icu::BasicTimeZone> zone;
};

namespace {

UDate zoneDate(Date date) {
    return date.timeIntervalSince1970() * 1000.0;
}

// The standard and daylight-saving offsets in force at `date`, in milliseconds.
struct Offsets {
    int32_t raw = 0;
    int32_t daylight = 0;
};

Offsets offsetsAt(const icu::BasicTimeZone& zone, Date date) {
    Offsets offsets;
    UErrorCode status = U_ZERO_ERROR;
    // The false says that the date is given in UTC, not in local wall time. If ICU reports an
    // error, both offsets count as 0, which reads as UTC without daylight saving.
    zone.getOffset(zoneDate(date), false, offsets.raw, offsets.daylight, status);
    return U_SUCCESS(status) ? offsets : Offsets{};
}

// A transition that moves the clock or switches daylight saving on or off
// (the database also records changes of the zone's abbreviation alone).
bool changesClock(const icu::TimeZoneTransition& transition) {
    const icu::TimeZoneRule* from = transition.getFrom();
    const icu::TimeZoneRule* to = transition.getTo();
    if (from == nullptr || to == nullptr) {
        return true;
    }
    // Comparing totals is not enough: going from raw +1 h without savings to raw 0 with 1 h of
    // savings keeps the total at 1 h, yet daylight saving has switched on.
    return from->getRawOffset() + from->getDSTSavings() != to->getRawOffset() + to->getDSTSavings() ||
           (from->getDSTSavings() != 0) != (to->getDSTSavings() != 0);
}

// The device's time-zone setting; dropped with the other singletons, so every
// test starts in UTC.
struct TimeZoneSettings {
    std::mutex mutex;
    TimeZone systemTimeZone = TimeZone::UTC();

    static std::shared_ptr<TimeZoneSettings> shared() {
        return SharedInstance<TimeZoneSettings>::get([] { return std::make_shared<TimeZoneSettings>(); });
    }
};

} // namespace

TimeZone::TimeZone(std::shared_ptr<const Zone> zone) : _zone(std::move(zone)) {}

std::optional<TimeZone> TimeZone::withName(const std::string& name) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name)));
    icu::UnicodeString identifier;
    // For an identifier it does not know, ICU hands back its unknown zone instead of null, so the
    // identifier has to be compared as well.
    if (zone == nullptr || zone->getID(identifier) == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) {
        return std::nullopt;
    }
    auto* basic = dynamic_cast<icu::BasicTimeZone*>(zone.get());
    if (basic == nullptr) {
        return std::nullopt;
    }
    // From here the raw pointer is the owner until the new Zone takes it over. Without the
    // release, both smart pointers would delete the same object.
    zone.release();
    return TimeZone(
        std::make_shared<const Zone>(Zone{name, std::unique_ptr<const icu::BasicTimeZone>(basic)}));
}

TimeZone TimeZone::UTC() {
    static const TimeZone utc = withName("UTC").value();
    return utc;
}

TimeZone TimeZone::systemTimeZone() {
    auto settings = TimeZoneSettings::shared();
    std::lock_guard lock(settings->mutex);
    return settings->systemTimeZone;
}

void TimeZone::setSystemTimeZone(const TimeZone& timeZone) {
    auto settings = TimeZoneSettings::shared();
    std::lock_guard lock(settings->mutex);
    settings->systemTimeZone = timeZone;
}

const std::string& TimeZone::name() const {
    return _zone->name;
}

int TimeZone::secondsFromGMTForDate(Date date) const {
    const Offsets offsets = offsetsAt(*_zone->zone, date);
    // A raw offset of 3600000 ms with 3600000 ms of daylight saving gives 7200 seconds.
    return (offsets.raw + offsets.daylight) / 1000;
}

bool TimeZone::isDaylightSavingTimeForDate(Date date) const {
    return offsetsAt(*_zone->zone, date).daylight != 0;
}

std::optional<Date> TimeZone::nextDaylightSavingTimeTransitionAfterDate(Date date) const {
    icu::TimeZoneTransition transition;
    UDate after = zoneDate(date);
    // The false leaves out a transition exactly at the start time. That lets the loop continue
    // from a skipped transition without finding the same one again.
    while (_zone->zone->getNextTransition(after, false, transition)) {
        if (changesClock(transition)) {
            return Date::withTimeIntervalSince1970(transition.getTime() / 1000.0);
        }
        after = transition.getTime();
    }
    return std::nullopt;
}
