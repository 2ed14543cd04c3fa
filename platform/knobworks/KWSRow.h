#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KWSPredicate;
class KWSRowTableViewCell;
class KWSettingsController;
class TKImage;
class TKSettings;

// One row of an editing module: a title and the key path of the value it shows
// and edits, relative to the settings object whose module holds the row (the
// child, for a row of a submodule). An empty key path binds the row to no value.
//
// Rows are described once, when a class builds its module, and bound to a
// settings object only when they are shown, so every call that reads or writes
// takes that object. The builder calls return the row so that they chain; the
// ones of a particular kind of row (ranges, choices) come first, those of every
// row (conditions, validators, formatters) after them:
//
//   KWSEditFloatRow::rowWithTitleValueKeyPath("Epsilon", "epsilon")
//       ->betweenAnd(0, 0.5)
//       ->precision(4)
//       ->conditionFormat("animationType == %d", {Value(1)})
//       ->valueValidator(springValidator);
//
// A plain KWSRow shows its value and edits nothing; the kinds of row that edit
// derive from it. Main-thread only.
class KWSRow : public Object {
public:
    // Takes a value entered in the row (after the row's own checks) and the
    // settings object being edited; answers the value to store, which may differ
    // from the one entered, or nothing to refuse it.
    using ValueValidator =
        std::function<std::optional<Value>(const Value& value, const std::shared_ptr<TKSettings>& settings)>;
    // Turns the stored value into the value shown.
    using ValueFormatter =
        std::function<Value(const Value& value, const std::shared_ptr<TKSettings>& settings)>;

    static std::shared_ptr<KWSRow> rowWithTitleValueKeyPath(std::string title, std::string valueKeyPath);
    // For subclasses and their factories; rows are always held by std::shared_ptr.
    KWSRow(std::string title, std::string valueKeyPath);

    const std::string& title() const { return _title; }
    const std::string& valueKeyPath() const { return _valueKeyPath; }

    // --- Building
    // The row is shown only while `predicate` holds for the settings object
    // (nullptr: always).
    std::shared_ptr<KWSRow> condition(std::shared_ptr<const KWSPredicate> predicate);
    std::shared_ptr<KWSRow> conditionFormat(const std::string& format, std::vector<Value> arguments = {});
    std::shared_ptr<KWSRow> valueValidator(ValueValidator validator);
    std::shared_ptr<KWSRow> valueFormatter(ValueFormatter formatter);

    const std::shared_ptr<const KWSPredicate>& condition() const { return _condition; }
    const ValueValidator& valueValidator() const { return _valueValidator; }
    const ValueFormatter& valueFormatter() const { return _valueFormatter; }
    bool isShownForSettings(const TKSettings& settings) const;

    // --- The value
    // The stored value: the settings object's value at the key path (null without one).
    virtual Value value(const std::shared_ptr<TKSettings>& settings) const;
    // Stores a value as it is, no checks made; false (logged by the settings
    // object) when it cannot be stored.
    virtual bool setValue(const Value& value, const std::shared_ptr<TKSettings>& settings);
    // The value as shown: the formatter's answer, or the stored value.
    Value displayedValue(const std::shared_ptr<TKSettings>& settings) const;
    // The text of the displayed value, as this kind of row writes it.
    std::string displayedText(const std::shared_ptr<TKSettings>& settings) const;

    // --- Editing
    // Whether the row takes entered values. NO for a plain row.
    virtual bool isEditable() const;
    // A value entered in the row, as the user would: the row's own checks
    // (acceptedValue), then the validator, then setValue. False, logged, when
    // the row does not edit or either step refuses the value.
    bool commitEnteredValue(const Value& entered, const std::shared_ptr<TKSettings>& settings);
    // What selecting (tapping) the row does; by default nothing. True when it
    // did something.
    virtual bool performSelectionInController(KWSettingsController& controller,
                                              const std::shared_ptr<TKSettings>& settings);

    // --- Showing
    // The image shown before the title; none by default.
    virtual std::shared_ptr<TKImage> displayedImage() const;
    // A new, unbound cell of the kind this row is shown in.
    virtual std::shared_ptr<KWSRowTableViewCell> makeTableViewCell() const;

    std::string description() const override;

protected:
    // The row's own reading of an entered value: the value to hand to the
    // validator, or nothing to refuse it. A plain row takes it as it is.
    virtual std::optional<Value> acceptedValue(const Value& entered) const;
    // The text for a displayed value (KWSTextForValue by default).
    virtual std::string textForValue(const Value& value) const;

private:
    std::string _title;
    std::string _valueKeyPath;
    std::shared_ptr<const KWSPredicate> _condition;
    ValueValidator _valueValidator;
    ValueFormatter _valueFormatter;
};
