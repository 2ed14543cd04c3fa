#pragma once

#include "knobworks/KWSRow.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>

// A row with a text field for a number, shown with a fixed number of decimals
// (kDefaultPrecision unless set). An entered value is a number or a text that
// reads wholly as a finite number; one outside the bounds set with betweenAnd
// is brought to the nearer bound; anything else is refused.
class KWSEditFloatRow : public KWSRow {
public:
    static constexpr int kDefaultPrecision = 2;

    static std::shared_ptr<KWSEditFloatRow> rowWithTitleValueKeyPath(std::string title,
                                                                     std::string valueKeyPath);
    using KWSRow::KWSRow;

    // Requires bounds that are not NaN, the minimum not above the maximum.
    std::shared_ptr<KWSEditFloatRow> betweenAnd(double minValue, double maxValue);
    // Decimals shown, 0 to 15.
    std::shared_ptr<KWSEditFloatRow> precision(int decimals);

    double minValue() const { return _minValue; }
    double maxValue() const { return _maxValue; }
    int precision() const { return _precision; }

    bool isEditable() const override;

protected:
    std::optional<Value> acceptedValue(const Value& entered) const override;
    std::string textForValue(const Value& value) const override;

private:
    double _minValue = -std::numeric_limits<double>::infinity();
    double _maxValue = std::numeric_limits<double>::infinity();
    int _precision = kDefaultPrecision;
};
