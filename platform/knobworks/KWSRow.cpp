/*
 * Implements the plain, read-only row and the fixed paths that editing rows plug into. Reading
 * goes from the stored value through the optional formatter to text. An entered value goes through
 * the row's own check, then the optional validator, then storage. The row keeps no settings
 * object, so each of these calls is handed one.
 */
#include "knobworks/KWSRow.h"

#include "knobworks/KWSLog.h"
#include "knobworks/KWSPredicate.h"
#include "knobworks/KWSRowTableViewCell.h"
#include "knobworks/KWSValueFunctions.h"
#include "toolkit/TKSettings.h"

#include <fmt/format.h>

#include <utility>

std::shared_ptr<KWSRow> KWSRow::rowWithTitleValueKeyPath(std::string title, std::string valueKeyPath) {
    return std::make_shared<KWSRow>(std::move(title), std::move(valueKeyPath));
}

KWSRow::KWSRow(std::string title, std::string valueKeyPath)
    : _title(std::move(title)), _valueKeyPath(std::move(valueKeyPath)) {}

std::shared_ptr<KWSRow> KWSRow::condition(std::shared_ptr<const KWSPredicate> predicate) {
    // A later condition replaces the earlier one; they do not combine. The same holds for the
    // validator and the formatter.
    _condition = std::move(predicate);
    return sharedFromThis<KWSRow>();
}

std::shared_ptr<KWSRow> KWSRow::conditionFormat(const std::string& format, std::vector<Value> arguments) {
    // A malformed format raises here, while the module is being built, before the old condition is
    // touched.
    return condition(KWSPredicate::predicateWithFormat(format, std::move(arguments)));
}

std::shared_ptr<KWSRow> KWSRow::valueValidator(ValueValidator validator) {
    _valueValidator = std::move(validator);
    return sharedFromThis<KWSRow>();
}

std::shared_ptr<KWSRow> KWSRow::valueFormatter(ValueFormatter formatter) {
    _valueFormatter = std::move(formatter);
    return sharedFromThis<KWSRow>();
}

bool KWSRow::isShownForSettings(const TKSettings& settings) const {
    return !_condition || _condition->evaluateWithObject(settings);
}

Value KWSRow::value(const std::shared_ptr<TKSettings>& settings) const {
    if (_valueKeyPath.empty() || !settings) {
        return Value();
    }
    return settings->valueForKeyPath(_valueKeyPath);
}

bool KWSRow::setValue(const Value& value, const std::shared_ptr<TKSettings>& settings) {
    if (_valueKeyPath.empty() || !settings) {
        KWSLog().error("Row \"%s\" has no value to set", _title);
        return false;
    }
    return settings->setValueForKeyPath(value, _valueKeyPath);
}

Value KWSRow::displayedValue(const std::shared_ptr<TKSettings>& settings) const {
    // The formatter also receives a null stored value, so it must cope with one. Its answer is
    // only shown: 0.25 formatted as 25 remains 0.25 in the settings.
    Value stored = value(settings);
    return _valueFormatter ? _valueFormatter(stored, settings) : stored;
}

std::string KWSRow::displayedText(const std::shared_ptr<TKSettings>& settings) const {
    return textForValue(displayedValue(settings));
}

bool KWSRow::isEditable() const {
    return false;
}

// The order matters: if acceptedValue turns 7 into 5, the validator sees 5, and what the validator
// answers is stored without another check.
bool KWSRow::commitEnteredValue(const Value& entered, const std::shared_ptr<TKSettings>& settings) {
    if (!isEditable()) {
        KWSLog().error("Row \"%s\" does not take entered values", _title);
        return false;
    }
    std::optional<Value> accepted = acceptedValue(entered);
    if (accepted && _valueValidator) {
        accepted = _valueValidator(*accepted, settings);
    }
    // Reached with nothing from either step; the log names the value as entered, not as adjusted.
    if (!accepted) {
        KWSLog().error("Row \"%s\" refused the value %@", _title, entered);
        return false;
    }
    return setValue(*accepted, settings);
}

// False tells the caller that the selection did nothing.
bool KWSRow::performSelectionInController(KWSettingsController&, const std::shared_ptr<TKSettings>&) {
    return false;
}

std::shared_ptr<TKImage> KWSRow::displayedImage() const {
    return nullptr;
}

std::shared_ptr<KWSRowTableViewCell> KWSRow::makeTableViewCell() const {
    return std::make_shared<KWSRowTableViewCell>(KWSTableViewCellStyle::Value1);
}

std::string KWSRow::description() const {
    return fmt::format("<{}: \"{}\" on \"{}\">", className(), _title, _valueKeyPath);
}

std::optional<Value> KWSRow::acceptedValue(const Value& entered) const {
    return entered;
}

std::string KWSRow::textForValue(const Value& value) const {
    return KWSTextForValue(value);
}
