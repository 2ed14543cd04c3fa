/*
 * Turns a selection or an entered value into a boolean to commit, and gives the text that stands
 * for it.
 */
#include "knobworks/KWSSwitchRow.h"

#include <utility>

std::shared_ptr<KWSSwitchRow> KWSSwitchRow::rowWithTitleValueKeyPath(std::string title,
                                                                     std::string valueKeyPath) {
    return std::make_shared<KWSSwitchRow>(std::move(title), std::move(valueKeyPath));
}

bool KWSSwitchRow::isEditable() const {
    return true;
}

// Commits the opposite of the current value as if it had been entered, without using the
// controller.
bool KWSSwitchRow::performSelectionInController(KWSettingsController&,
                                                const std::shared_ptr<TKSettings>& settings) {
    return commitEnteredValue(Value(!value(settings).boolValue()), settings);
}

std::optional<Value> KWSSwitchRow::acceptedValue(const Value& entered) const {
    if (!(entered.isBoolean() || entered.isNumber())) {
        return std::nullopt;
    }
    // A number is converted here, so an accepted value is a boolean whichever type was entered.
    return Value(entered.boolValue());
}

std::string KWSSwitchRow::textForValue(const Value& value) const {
    return value.boolValue() ? "On" : "Off";
}
