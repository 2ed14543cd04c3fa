#pragma once

#include "knobworks/KWSRow.h"

#include <memory>
#include <optional>
#include <string>

// A row with a switch for a boolean value, shown as "On" or "Off". Selecting
// the row turns the switch over; an entered value must be a boolean or a number.
class KWSSwitchRow : public KWSRow {
public:
    static std::shared_ptr<KWSSwitchRow> rowWithTitleValueKeyPath(std::string title,
                                                                  std::string valueKeyPath);
    using KWSRow::KWSRow;

    bool isEditable() const override;
    bool performSelectionInController(KWSettingsController& controller,
                                      const std::shared_ptr<TKSettings>& settings) override;

protected:
    std::optional<Value> acceptedValue(const Value& entered) const override;
    std::string textForValue(const Value& value) const override;
};
