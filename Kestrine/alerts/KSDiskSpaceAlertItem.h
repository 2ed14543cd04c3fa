#pragma once

#include "alerts/KSAlertItem.h"

#include <string>

// Tells the user that the device's storage is almost full. Raised by the
// shell's low-disk watcher; shown in the car without its message.
class KSDiskSpaceAlertItem final : public KSAlertItem {
public:
    KSDiskSpaceAlertItem();

    std::string alertTitle() const override;
    std::string alertMessage() const override;
    bool shouldShowInEmergencyCall() const override { return true; }
    void performUnlockAction() override { deactivate(); }
    // Title and message; when not locked, the dismiss and storage-settings buttons.
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

    // The URL of the storage page of the settings application.
    static constexpr const char* kUsagePrefsURL = "prefs:root=General&path=STORAGE_SKYVAULT_USAGE/DEVICE_STORAGE";

private:
    void _showUsagePrefs();
};
