#pragma once

#include "foundation/Date.h"

#include <memory>
#include <optional>
#include <string>

// A geopolitical time zone from the time-zone database ("Europe/Berlin"), or
// a fixed offset ("GMT+02:00", "UTC"). Copies share one immutable zone.
//
// The system time zone is a setting of the simulated device; until something
// sets it, it is "UTC".
class TimeZone {
public:
    // The zone with that identifier, or nothing when the identifier is unknown.
    static std::optional<TimeZone> withName(const std::string& name);
    static TimeZone UTC();

    static TimeZone systemTimeZone();
    static void setSystemTimeZone(const TimeZone& timeZone);

    // The identifier it was made with.
    const std::string& name() const;

    // The offset from UTC in force at `date` (daylight saving included).
    int secondsFromGMTForDate(Date date) const;
    int secondsFromGMT() const { return secondsFromGMTForDate(Date::now()); }
    bool isDaylightSavingTimeForDate(Date date) const;
    bool isDaylightSavingTime() const { return isDaylightSavingTimeForDate(Date::now()); }
    // The first instant after `date` at which the zone's offset from UTC or
    // its daylight-saving state changes; nothing when the zone has no more.
    std::optional<Date> nextDaylightSavingTimeTransitionAfterDate(Date date) const;
    std::optional<Date> nextDaylightSavingTimeTransition() const {
        return nextDaylightSavingTimeTransitionAfterDate(Date::now());
    }

    bool operator==(const TimeZone& other) const { return name() == other.name(); }

private:
    struct Zone;
    explicit TimeZone(std::shared_ptr<const Zone> zone);
    std::shared_ptr<const Zone> _zone;
};
