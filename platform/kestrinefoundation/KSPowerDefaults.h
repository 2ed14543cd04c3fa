#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

#include <cstdint>

// Sleep, power alerts and the low-battery mark.
// Stored in the shell's own domain, each under its property's name.
class KSPowerDefaults final : public KSAbstractDefaults {
public:
    bool disableIdleSleep() const;
    void setDisableIdleSleep(bool value);
    bool hideLowPowerAlerts() const;
    bool hideACPower() const;
    void setHideACPower(bool value);
    std::int64_t lowBatteryLevel() const;
    bool trackPowerEvents() const;
    void setTrackPowerEvents(bool value);

private:
    void _bindAndRegisterDefaults() override;
};
