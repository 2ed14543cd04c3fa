#pragma once

#include "alerts/KSAlert.h"

#include <cstdint>

// Where the network's refusals with a mobility-management cause (SIM not
// provisioned or not allowed, phone not allowed) raise a phone alert item.
// Never made: class-level operations only.
class KSMobilityManagementAlert final : public KSAlert {
public:
    KSMobilityManagementAlert() = delete;

    // Observes the registration cause-code notification; once, at start-up.
    static void registerForAlerts();
    // Raises the alert of each cause code 2 to 6, in order.
    static void test();

private:
    // Raises the alert for `causeCode` when it is one of 2 to 6.
    static void _registrationCallbackWithCauseCode(std::int64_t causeCode);
};
