/*
 * Accepts numbers for a slider and brings them into a range that can be set in a chain after the
 * factory.
 */
#include "knobworks/KWSSliderRow.h"

#include "foundation/InternalInconsistencyException.h"

#include <algorithm>
#include <cmath>
#include <utility>

std::shared_ptr<KWSSliderRow> KWSSliderRow::rowWithTitleValueKeyPath(std::string title,
                                                                     std::string valueKeyPath) {
    return std::make_shared<KWSSliderRow>(std::move(title), std::move(valueKeyPath));
}

std::shared_ptr<KWSSliderRow> KWSSliderRow::minValueMaxValue(double minValue, double maxValue) {
    KS_PARAMETER_ASSERT(std::isfinite(minValue) && std::isfinite(maxValue) && minValue <= maxValue);
    _minValue = minValue;
    _maxValue = maxValue;
    // Needs a row already owned by a shared_ptr, as the factory makes it.
    return sharedFromThis<KWSSliderRow>();
}

bool KWSSliderRow::isEditable() const {
    return true;
}

// With the default range 1.7 becomes 1 and -3 becomes 0. NaN is refused first, because std::clamp
// would hand it back unchanged.
std::optional<Value> KWSSliderRow::acceptedValue(const Value& entered) const {
    if (!entered.isNumber() || std::isnan(entered.doubleValue())) {
        return std::nullopt;
    }
    return Value(std::clamp(entered.doubleValue(), _minValue, _maxValue));
}
