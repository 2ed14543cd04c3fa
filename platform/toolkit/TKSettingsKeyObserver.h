#pragma once

#include <memory>
#include <string>

class TKSettings;

// Hears every change of a value of the settings objects it is registered with
// (their own values, not those of their children).
class TKSettingsKeyObserver {
public:
    virtual ~TKSettingsKeyObserver() = default;

    // Called after the value at `key` of `settings` changed.
    virtual void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings,
                                            const std::string& key) = 0;
};
