/*
 * Compares and prints settings values across their stored types. Ordering relies on the equality
 * test first, and falls back to doubles only for numbers that differ.
 */
#include "knobworks/KWSValueFunctions.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>

namespace {

bool isNumeric(const Value& value) {
    return value.isNumber() || value.isBoolean();
}

template <class T> int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

bool KWSValuesAreEqual(const Value& a, const Value& b) {
    if (isNumeric(a) && isNumeric(b)) {
        // Integers compare exactly: a curve of 0x60000 must not equal a nearby real.
        if (!a.isReal() && !b.isReal() && a.isUnsignedInteger() == b.isUnsignedInteger()) {
            return a.integerValue() == b.integerValue();
        }
        // Reached with a real on either side or with integers of different signedness. As doubles,
        // true equals 1.0, and -1 does not match a huge unsigned number that shares its bits.
        return a.doubleValue() == b.doubleValue();
    }
    return a == b;
}

std::optional<int> KWSCompareValues(const Value& a, const Value& b) {
    if (isNumeric(a) && isNumeric(b)) {
        if (KWSValuesAreEqual(a, b)) {
            return 0;
        }
        double x = a.doubleValue();
        double y = b.doubleValue();
        // NaN is neither below nor above a number, so threeWay would answer 0, meaning equal. It
        // has no order instead.
        if (std::isnan(x) || std::isnan(y)) {
            return std::nullopt;
        }
        return threeWay(x, y);
    }
    if (a.isString() && b.isString()) {
        return threeWay(a.stringValue(), b.stringValue());
    }
    // Mixed types, such as a number and a string, end here, as do two nulls.
    return std::nullopt;
}

std::string KWSTextForValue(const Value& value) {
    switch (value.type()) {
    case Value::Type::Null:
        return "";
    case Value::Type::Boolean:
        return value.boolValue() ? "YES" : "NO";
    case Value::Type::Integer:
        return value.isUnsignedInteger() ? fmt::format("{}", value.unsignedIntegerValue())
                                         : fmt::format("{}", value.integerValue());
    case Value::Type::Real: {
        // "%g" keeps six significant digits and drops trailing zeros: 1.0 gives "1", 0.5 gives
        // "0.5". Even -1.79769e+308 takes 13 characters, well within the buffer.
        char text[32];
        std::snprintf(text, sizeof text, "%g", value.doubleValue());
        return text;
    }
    case Value::Type::String:
        return value.stringValue();
    default:
        return value.description();
    }
}
