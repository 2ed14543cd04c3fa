#include "sillwork/SWFormattedTime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <limits>

std::string SWFormattedTimeFromSeconds(TimeInterval seconds) {
    if (!std::isfinite(seconds)) {
        return "0:00";
    }
    // Far beyond any real duration, but keeps the conversion defined.
    constexpr double kLargest = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
    double magnitude = std::min(std::trunc(std::fabs(seconds)), kLargest);
    auto whole = static_cast<std::int64_t>(magnitude);
    const char* sign = (seconds < 0 && whole > 0) ? "-" : "";
    std::int64_t hours = whole / 3600;
    std::int64_t minutes = whole / 60 % 60;
    std::int64_t secondsOfMinute = whole % 60;
    if (hours > 0) {
        return fmt::format("{}{}:{:02}:{:02}", sign, hours, minutes, secondsOfMinute);
    }
    return fmt::format("{}{}:{:02}", sign, minutes, secondsOfMinute);
}
