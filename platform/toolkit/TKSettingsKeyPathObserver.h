#pragma once

#include <memory>
#include <string>

class TKSettings;

// Hears every change of a value anywhere in the subtree of the settings object
// it is registered with, by the key path from that object ("duration" for one
// of its own values, "zoomSettings.zoom.duration" for a child's).
class TKSettingsKeyPathObserver {
public:
    virtual ~TKSettingsKeyPathObserver() = default;

    // Called after the value at `keyPath` below `settings` changed.
    virtual void settingsChangedValueForKeyPath(const std::shared_ptr<TKSettings>& settings,
                                                const std::string& keyPath) = 0;
};
