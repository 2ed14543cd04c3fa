/*
 * Steps through and checks values against a fixed list whose titles sit in a parallel vector.
 * Selection, entry and display all look a value up with indexOfValue, so they agree on what
 * belongs to the list.
 */
#include "knobworks/KWSChoiceRow.h"

#include "foundation/InternalInconsistencyException.h"
#include "knobworks/KWSValueFunctions.h"

#include <utility>

std::shared_ptr<KWSChoiceRow> KWSChoiceRow::rowWithTitleValueKeyPath(std::string title,
                                                                     std::string valueKeyPath) {
    return std::make_shared<KWSChoiceRow>(std::move(title), std::move(valueKeyPath));
}

std::shared_ptr<KWSChoiceRow> KWSChoiceRow::possibleValuesTitles(std::vector<Value> values,
                                                                 std::vector<std::string> titles) {
    // textForValue uses a position in the values to index the titles, so both lists must be
    // equally long.
    KS_PARAMETER_ASSERT(values.size() == titles.size());
    _possibleValues = std::move(values);
    _titles = std::move(titles);
    return sharedFromThis<KWSChoiceRow>();
}

std::optional<std::size_t> KWSChoiceRow::indexOfValue(const Value& value) const {
    for (std::size_t index = 0; index < _possibleValues.size(); ++index) {
        if (KWSValuesAreEqual(_possibleValues[index], value)) {
            return index;
        }
    }
    return std::nullopt;
}

bool KWSChoiceRow::isEditable() const {
    return true;
}

bool KWSChoiceRow::performSelectionInController(KWSettingsController&,
                                                const std::shared_ptr<TKSettings>& settings) {
    if (_possibleValues.empty()) {
        return false;
    }
    std::optional<std::size_t> current = indexOfValue(value(settings));
    // With three values, index 1 goes to 2 and index 2 to (2 + 1) % 3 = 0; a stored value outside
    // the list starts at 0. An empty list has returned above, so the remainder has no zero
    // divisor.
    std::size_t next = current ? (*current + 1) % _possibleValues.size() : 0;
    return commitEnteredValue(_possibleValues[next], settings);
}

std::optional<Value> KWSChoiceRow::acceptedValue(const Value& entered) const {
    std::optional<std::size_t> index = indexOfValue(entered);
    if (!index) {
        return std::nullopt;
    }
    // The list's own value is returned, not the entered one, so a number keeps the form it has in
    // the list.
    return _possibleValues[*index];
}

std::string KWSChoiceRow::textForValue(const Value& value) const {
    std::optional<std::size_t> index = indexOfValue(value);
    return index ? _titles[*index] : KWSRow::textForValue(value);
}
