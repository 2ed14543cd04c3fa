#pragma once

#include "foundation/Date.h"

#include <optional>
#include <string>
#include <string_view>

// Dates as XML property lists write them: UTC, "2001-01-01T00:00:00Z", with
// the fraction of a second when there is one ("2001-01-01T00:00:00.25Z"), so
// that every date of the years 0 to 9999 reads back exactly.
class XMLPropertyListDate {
public:
    // Nothing when the date is not finite or outside the years 0 to 9999.
    static std::optional<std::string> format(Date date);
    static std::optional<Date> parse(std::string_view text);
};
