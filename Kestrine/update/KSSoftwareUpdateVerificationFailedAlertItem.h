#pragma once

#include "update/KSBaseSoftwareUpdateInstallFailureAlertItem.h"

// The downloaded update failed its verification: remind me later or retry.
// Main thread only.
class KSSoftwareUpdateVerificationFailedAlertItem final : public KSBaseSoftwareUpdateInstallFailureAlertItem {
public:
    using KSBaseSoftwareUpdateInstallFailureAlertItem::KSBaseSoftwareUpdateInstallFailureAlertItem;

    std::string alertTitle() const override;
    std::string alertMessage() const override;
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;
};
