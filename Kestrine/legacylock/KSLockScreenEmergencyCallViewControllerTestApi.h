#pragma once

#include "legacylock/KSLockScreenEmergencyCallViewController.h"

// What tests reach inside KSLockScreenEmergencyCallViewController.
class KSLockScreenEmergencyCallViewControllerTestApi {
public:
    static decltype(auto) wallpaperStyleFromBackgroundStyle(std::int64_t style) {
        return KSLockScreenEmergencyCallViewController::_wallpaperStyleFromBackgroundStyle(style);
    }
};
