#pragma once

#include "settings/KSAnimationCurveSettings.h"

// What tests reach inside KSAnimationCurveSettings.
class KSAnimationCurveSettingsTestApi {
public:
    static decltype(auto) rowsRelativeToKeyPath(const std::optional<std::string>& keyPath) {
        return KSAnimationCurveSettings::_rowsRelativeToKeyPath(keyPath);
    }
};
