/*
 * Turns what is typed or set in a number row into a bounded double, and formats stored numbers for
 * display. Precision affects only the text shown: the accepted value is clamped but not rounded.
 */
#include "knobworks/KWSEditFloatRow.h"

#include "foundation/InternalInconsistencyException.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// The number a text field holds: the whole text, spaces around it allowed.
std::optional<double> numberInText(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    std::size_t last = text.find_last_not_of(" \t");
    // Empty or blank text has no first character to keep; substr would throw on npos, so this has
    // to return first.
    if (first == std::string::npos) {
        return std::nullopt;
    }
    // For a space, "1.5" and a tab, first is 1 and last is 3, which gives substr(1, 3) = "1.5".
    std::string trimmed = text.substr(first, last - first + 1);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    double number = std::strtod(trimmed.c_str(), &end);
    // Each test catches its own case: errno a number out of range such as "1e999", the end pointer
    // trailing text as in "3 pt", and isfinite the words "inf" and "nan", which strtod reads as
    // numbers.
    if (errno != 0 || *end != '\0' || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

} // namespace

std::shared_ptr<KWSEditFloatRow> KWSEditFloatRow::rowWithTitleValueKeyPath(std::string title,
                                                                           std::string valueKeyPath) {
    return std::make_shared<KWSEditFloatRow>(std::move(title), std::move(valueKeyPath));
}

std::shared_ptr<KWSEditFloatRow> KWSEditFloatRow::betweenAnd(double minValue, double maxValue) {
    KS_PARAMETER_ASSERT(!std::isnan(minValue) && !std::isnan(maxValue) && minValue <= maxValue);
    _minValue = minValue;
    _maxValue = maxValue;
    return sharedFromThis<KWSEditFloatRow>();
}

std::shared_ptr<KWSEditFloatRow> KWSEditFloatRow::precision(int decimals) {
    KS_PARAMETER_ASSERT(decimals >= 0 && decimals <= 15);
    _precision = decimals;
    return sharedFromThis<KWSEditFloatRow>();
}

bool KWSEditFloatRow::isEditable() const {
    return true;
}

std::optional<Value> KWSEditFloatRow::acceptedValue(const Value& entered) const {
    std::optional<double> number;
    if (entered.isNumber() && std::isfinite(entered.doubleValue())) {
        number = entered.doubleValue();
    } else if (entered.isString()) {
        number = numberInText(entered.stringValue());
    }
    if (!number) {
        return std::nullopt;
    }
    // With bounds 0 and 10, an entered 12 becomes 10 and 7.5 stays. std::clamp needs ordered
    // bounds, which betweenAnd requires.
    return Value(std::clamp(*number, _minValue, _maxValue));
}

std::string KWSEditFloatRow::textForValue(const Value& value) const {
    if (!value.isNumber()) {
        return KWSRow::textForValue(value);
    }
    // The inner braces take the precision as an argument: 1.5 with a precision of 2 reads "1.50".
    return fmt::format("{:.{}f}", value.doubleValue(), _precision);
}
