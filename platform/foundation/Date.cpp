#include "foundation/Date.h"

#include "foundation/Clock.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>

Date Date::now() {
    return Clock::current().now();
}

TimeInterval Date::timeIntervalSinceNow() const {
    return timeIntervalSinceDate(now());
}

std::string Date::description() const {
    using namespace std::chrono;
    const TimeInterval since1970 = timeIntervalSince1970();
    // About 30,000 years either way: beyond that the calendar types overflow,
    // and such a date is a mistake anyway, shown as the number it holds.
    constexpr TimeInterval kLimit = 1e12;
    if (!std::isfinite(since1970) || std::abs(since1970) > kLimit) {
        return fmt::format("{} seconds since 2001-01-01 00:00:00 +0000", _seconds);
    }
    const sys_time<milliseconds> time{milliseconds{std::llround(since1970 * 1000.0)}};
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    std::string text = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(date.year()),
                                   static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                   clock.hours().count(), clock.minutes().count(), clock.seconds().count());
    if (clock.subseconds().count() != 0) {
        text += fmt::format(".{:03}", clock.subseconds().count());
    }
    return text + " +0000";
}
