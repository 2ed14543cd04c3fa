/*
 * Implements a settings row with no value of its own: selecting it hands the settings object to
 * its action, and the action's answer becomes the result of the selection.
 */
#include "knobworks/KWSButtonRow.h"

#include "foundation/InternalInconsistencyException.h"
#include "knobworks/KWSRowAction.h"
#include "knobworks/KWSRowTableViewCell.h"

#include <utility>

std::shared_ptr<KWSButtonRow> KWSButtonRow::rowWithTitleAction(std::string title,
                                                               std::shared_ptr<KWSRowAction> action) {
    return std::make_shared<KWSButtonRow>(std::move(title), std::move(action));
}

// The base gets an empty key path because the row reads no stored value. A null action has to be
// stopped here, since selection calls it unchecked.
KWSButtonRow::KWSButtonRow(std::string title, std::shared_ptr<KWSRowAction> action)
    : KWSRow(std::move(title), ""), _action(std::move(action)) {
    KS_PARAMETER_ASSERT(_action != nullptr);
}

Value KWSButtonRow::value(const std::shared_ptr<TKSettings>&) const {
    return Value();
}

bool KWSButtonRow::performSelectionInController(KWSettingsController&,
                                                const std::shared_ptr<TKSettings>& settings) {
    return _action->performActionForSettings(settings);
}

std::shared_ptr<KWSRowTableViewCell> KWSButtonRow::makeTableViewCell() const {
    return std::make_shared<KWSRowTableViewCell>(KWSTableViewCellStyle::Default);
}
