#pragma once

#include "update/KSBaseSoftwareUpdateAlertItem.h"

// An update is available: close, or open the software-update settings. It
// stays when the device locks and comes back after unlock. Main thread only.
class KSSoftwareUpdateAvailableAlertItem final : public KSBaseSoftwareUpdateAlertItem {
public:
    using KSBaseSoftwareUpdateAlertItem::KSBaseSoftwareUpdateAlertItem;

    std::string alertTitle() const override;
    std::string alertMessage() const override;
    bool dismissOnLock() const override { return false; }
    bool reappearsAfterUnlock() const override { return true; }
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;
};
