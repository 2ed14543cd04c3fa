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
};
