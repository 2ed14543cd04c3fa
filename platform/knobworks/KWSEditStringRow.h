#pragma once

#include "knobworks/KWSRow.h"

#include <memory>
#include <optional>
#include <string>

// A row with a text field. An entered value must be a string; the validator may
// turn it into another type (a point read from "{x, y}"), and the formatter
// turns the stored value back into the text shown.
class KWSEditStringRow : public KWSRow {
public:
    static std::shared_ptr<KWSEditStringRow> rowWithTitleValueKeyPath(std::string title,
                                                                      std::string valueKeyPath);
    using KWSRow::KWSRow;

    bool isEditable() const override;

protected:
    std::optional<Value> acceptedValue(const Value& entered) const override;
};
