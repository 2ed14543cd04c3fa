#pragma once

#include "alerts/KSAlert.h"

// Where the modem's request for a manual network reselection raises its
// alert item. Never made: class-level operations only.
class KSNetworkReselectionAlert final : public KSAlert {
public:
    KSNetworkReselectionAlert() = delete;

    // Observes the reselect and service notifications; once, at start-up.
    static void registerForAlerts();
    // Raises the alert item, as for a reselect notification.
    static void test();

private:
    static void _NetworkReselect();
    static void _serviceAvailabilityChanged();
};
