#pragma once

#include "alerts/KSAlertItem.h"

#include <cstdint>
#include <string>

// Tells the user that an accessory of the one watched model runs low: its
// name and its charge, with a close button when the device is not locked.
// Never unlocks the screen. The status bar's accessory battery monitor asks
// for it.
class KSBluetoothAccessoryLowPowerAlertItem final : public KSAlertItem {
public:
    KSBluetoothAccessoryLowPowerAlertItem(std::string accessoryName, std::int64_t batteryLevel);

    const std::string& accessoryName() const { return _accessoryName; }
    std::int64_t batteryLevel() const { return _batteryLevel; }

    std::string alertTitle() const override;
    std::string alertMessage() const override;
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;
    bool unlocksScreen() const override { return false; }

private:
    std::int64_t _batteryLevel;
    std::string _accessoryName;
};
