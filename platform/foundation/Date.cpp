#include "foundation/Date.h"

#include "foundation/Clock.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>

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
    const sys_seconds second = floor<seconds>(time);
    // Dates are described many to a second (a transaction's record holds
    // dozens): the calendar part is worked out once a second.
    thread_local std::optional<sys_seconds> keptSecond;
    thread_local std::string keptText;
    if (keptSecond != second) {
        const sys_days day = floor<days>(second);
        const year_month_day date{day};
        const hh_mm_ss clock{second - day};
        keptText = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(date.year()),
                               static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                               clock.hours().count(), clock.minutes().count(), clock.seconds().count());
        keptSecond = second;
    }
    std::string text = keptText;
    const auto subseconds = (time - second).count();
    if (subseconds != 0) {
        text += '.';
        text += static_cast<char>('0' + subseconds / 100);
        text += static_cast<char>('0' + subseconds / 10 % 10);
        text += static_cast<char>('0' + subseconds % 10);
    }
    return text + " +0000";
}
