#pragma once

#include "knobworks/KWSRow.h"

#include <memory>
#include <string>

class KWSRowAction;

// A row that runs an action when it is selected; it shows only its title.
class KWSButtonRow : public KWSRow {
public:
    // Requires an action.
    static std::shared_ptr<KWSButtonRow> rowWithTitleAction(std::string title,
                                                            std::shared_ptr<KWSRowAction> action);
    KWSButtonRow(std::string title, std::shared_ptr<KWSRowAction> action);

    const std::shared_ptr<KWSRowAction>& action() const { return _action; }

    Value value(const std::shared_ptr<TKSettings>& settings) const override;
    // Runs the action on the settings object whose module holds the row; true
    // when the action answers that it did what it was asked.
    bool performSelectionInController(KWSettingsController& controller,
                                      const std::shared_ptr<TKSettings>& settings) override;
    std::shared_ptr<KWSRowTableViewCell> makeTableViewCell() const override;

private:
    std::shared_ptr<KWSRowAction> _action;
};
