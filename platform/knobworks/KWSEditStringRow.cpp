/*
 * Implements an editable text row that lets strings through unchanged and refuses other types.
 */
#include "knobworks/KWSEditStringRow.h"

#include <utility>

std::shared_ptr<KWSEditStringRow> KWSEditStringRow::rowWithTitleValueKeyPath(std::string title,
                                                                             std::string valueKeyPath) {
    return std::make_shared<KWSEditStringRow>(std::move(title), std::move(valueKeyPath));
}

bool KWSEditStringRow::isEditable() const {
    return true;
}

std::optional<Value> KWSEditStringRow::acceptedValue(const Value& entered) const {
    if (!entered.isString()) {
        return std::nullopt;
    }
    // An empty string is accepted as well; only the type is tested here.
    return entered;
}
