/*
 * Gives tests the title baseline and picture position of the too-hot view, forwarding to private
 * methods through the friendship the view grants.
 */
#pragma once

#include "legacylock/KSLockScreenTemperatureWarningView.h"

// What tests reach inside KSLockScreenTemperatureWarningView.
class KSLockScreenTemperatureWarningViewTestApi {
public:
    static decltype(auto) titleBaseline(const KSLockScreenTemperatureWarningView& self) {
        return self._titleBaseline();
    }
    static decltype(auto) iconYPosition(const KSLockScreenTemperatureWarningView& self) {
        return self._iconYPosition();
    }
};
