#pragma once

#include "knobworks/KWSRow.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A row that offers a fixed list of values, each shown by its title. An
// entered value must be one of them (numbers compare by value). Selecting the
// row moves to the next value of the list, from the last back to the first.
// A stored value that is not in the list is shown as it is.
class KWSChoiceRow : public KWSRow {
public:
    static std::shared_ptr<KWSChoiceRow> rowWithTitleValueKeyPath(std::string title,
                                                                  std::string valueKeyPath);
    using KWSRow::KWSRow;

    // Requires one title per value.
    std::shared_ptr<KWSChoiceRow> possibleValuesTitles(std::vector<Value> values,
                                                       std::vector<std::string> titles);
    const std::vector<Value>& possibleValues() const { return _possibleValues; }
    const std::vector<std::string>& titles() const { return _titles; }
    // The position of `value` in the list, if it is there.
    std::optional<std::size_t> indexOfValue(const Value& value) const;

    bool isEditable() const override;
    bool performSelectionInController(KWSettingsController& controller,
                                      const std::shared_ptr<TKSettings>& settings) override;

protected:
    std::optional<Value> acceptedValue(const Value& entered) const override;
    std::string textForValue(const Value& value) const override;

private:
    std::vector<Value> _possibleValues;
    std::vector<std::string> _titles;
};
