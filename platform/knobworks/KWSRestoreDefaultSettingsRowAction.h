#pragma once

#include "knobworks/KWSRowAction.h"

#include <memory>
#include <optional>
#include <string>

// The action of a "Restore Defaults" row: restores the defaults of a settings
// object over its whole subtree, in place. The object is the one whose module
// holds the row or, with a key path, the child at that path below it.
class KWSRestoreDefaultSettingsRowAction final : public KWSRowAction {
public:
    static std::shared_ptr<KWSRestoreDefaultSettingsRowAction> action();
    // nothing: the same as action().
    static std::shared_ptr<KWSRestoreDefaultSettingsRowAction>
    actionWithSettingsKeyPath(std::optional<std::string> settingsKeyPath);

    explicit KWSRestoreDefaultSettingsRowAction(std::optional<std::string> settingsKeyPath);

    const std::optional<std::string>& settingsKeyPath() const { return _settingsKeyPath; }

    // False, logged, when there is no settings object or the key path names no child.
    bool performActionForSettings(const std::shared_ptr<TKSettings>& settings) const override;

private:
    std::optional<std::string> _settingsKeyPath;
};
