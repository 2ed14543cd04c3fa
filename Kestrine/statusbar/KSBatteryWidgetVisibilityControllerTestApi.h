/*
 * Forwards to the controller's private evaluation through friendship, so a test can run it without
 * a notification.
 */
#pragma once

#include "statusbar/KSBatteryWidgetVisibilityController.h"

// What tests reach inside KSBatteryWidgetVisibilityController.
class KSBatteryWidgetVisibilityControllerTestApi {
public:
    static decltype(auto) connectedDevicesDidChange(KSBatteryWidgetVisibilityController& self) {
        return self._connectedDevicesDidChange();
    }
};
