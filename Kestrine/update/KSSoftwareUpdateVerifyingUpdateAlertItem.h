#pragma once

#include "update/KSBaseSoftwareUpdateAlertItem.h"

// Up while the update installs: "Verifying update..." and nothing to press.
// It stays over the lock screen and setup and comes back after lock and
// unlock; the controller takes it down if the installation fails (a
// successful one reboots). Main thread only.
class KSSoftwareUpdateVerifyingUpdateAlertItem final : public KSBaseSoftwareUpdateAlertItem {
public:
    using KSBaseSoftwareUpdateAlertItem::KSBaseSoftwareUpdateAlertItem;

    std::string alertMessage() const override;
    bool shouldShowInLockScreen() const override { return true; }
    bool dismissOnLock() const override { return false; }
    bool allowMenuButtonDismissal() const override { return false; }
    bool reappearsAfterLock() const override { return true; }
    bool reappearsAfterUnlock() const override { return true; }
    bool allowInSetup() const override { return true; }
    bool behavesSuperModally() const override { return true; }
};
