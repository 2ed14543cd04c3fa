#pragma once

#include "foundation/Date.h"

#include <optional>
#include <string>
#include <string_view>

// Dates as XML property lists write them: UTC, to the second,
// "2001-01-01T00:00:00Z", the form every reader takes. A fraction of a second
// ("2001-01-01T00:00:00.25Z") is read, of any length, but never written: a
// date goes out rounded down to its second (binary property lists keep it
// exactly).
class XMLPropertyListDate {
public:
    // Nothing when the date is not finite or outside the years 0 to 9999.
    static std::optional<std::string> format(Date date);
    static std::optional<Date> parse(std::string_view text);
};
