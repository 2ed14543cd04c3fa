#pragma once

#include "foundation/Value.h"

#include <optional>
#include <string>

// How the editing rows and their conditions compare and show settings values.
// A setting is stored as its own type (an unsigned curve, a double radius), while
// the values a module is written with are whatever literal came to hand, so
// numbers and booleans compare by their numeric value, not by their type.

// Equal numbers (booleans count as 0 and 1), or equal values of any other type.
bool KWSValuesAreEqual(const Value& a, const Value& b);
// -1, 0 or 1 for two numbers or two strings; nothing for values that do not order.
std::optional<int> KWSCompareValues(const Value& a, const Value& b);
// The text a row shows for a value: nothing for null, "YES" or "NO", integers in
// decimal, reals as with "%g", strings as they are, anything else by its description.
std::string KWSTextForValue(const Value& value);
