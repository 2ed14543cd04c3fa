/*
 * Resolves which settings object is meant, the given one or a child below it, and has it restore
 * its defaults in place.
 */
#include "knobworks/KWSRestoreDefaultSettingsRowAction.h"

#include "knobworks/KWSLog.h"
#include "toolkit/TKSettings.h"

#include <utility>

std::shared_ptr<KWSRestoreDefaultSettingsRowAction> KWSRestoreDefaultSettingsRowAction::action() {
    // No key path differs from an empty one: without a path the lookup is skipped, while an empty
    // string is still looked up.
    return actionWithSettingsKeyPath(std::nullopt);
}

std::shared_ptr<KWSRestoreDefaultSettingsRowAction>
KWSRestoreDefaultSettingsRowAction::actionWithSettingsKeyPath(std::optional<std::string> settingsKeyPath) {
    return std::make_shared<KWSRestoreDefaultSettingsRowAction>(std::move(settingsKeyPath));
}

KWSRestoreDefaultSettingsRowAction::KWSRestoreDefaultSettingsRowAction(
    std::optional<std::string> settingsKeyPath)
    : _settingsKeyPath(std::move(settingsKeyPath)) {}

bool KWSRestoreDefaultSettingsRowAction::performActionForSettings(
    const std::shared_ptr<TKSettings>& settings) const {
    std::shared_ptr<TKSettings> target = settings;
    if (target && _settingsKeyPath) {
        target = target->valueForKeyPath(*_settingsKeyPath).objectValueAs<TKSettings>();
    }
    // One check covers both a null settings object and a path that leads to no settings object;
    // nothing has been changed by then.
    if (!target) {
        KWSLog().error("No settings to restore the defaults of at \"%s\"", _settingsKeyPath.value_or(""));
        return false;
    }
    target->restoreDefaultValues();
    return true;
}
