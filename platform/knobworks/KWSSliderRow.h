#pragma once

#include "knobworks/KWSRow.h"

#include <memory>
#include <optional>
#include <string>

// A row with a slider for a number between a minimum and a maximum (0 and 1
// unless set). An entered value must be a number; one outside the range is
// brought to its nearer end, as a slider cannot go past them.
class KWSSliderRow : public KWSRow {
public:
    static std::shared_ptr<KWSSliderRow> rowWithTitleValueKeyPath(std::string title,
                                                                  std::string valueKeyPath);
    using KWSRow::KWSRow;

    // Requires finite bounds, the minimum not above the maximum.
    std::shared_ptr<KWSSliderRow> minValueMaxValue(double minValue, double maxValue);
    double minValue() const { return _minValue; }
    double maxValue() const { return _maxValue; }

    bool isEditable() const override;

protected:
    std::optional<Value> acceptedValue(const Value& entered) const override;

private:
    double _minValue = 0;
    double _maxValue = 1;
};
