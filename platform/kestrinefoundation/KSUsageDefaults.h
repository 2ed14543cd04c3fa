#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

#include <optional>

// Battery usage kept across a restart.
// Stored in the shell's own domain, each under its property's name.
class KSUsageDefaults final : public KSAbstractDefaults {
public:
    std::optional<double> batteryUsageTime() const;
    void setBatteryUsageTime(std::optional<double> value);
    std::optional<double> standbyTime() const;
    void setStandbyTime(std::optional<double> value);
    bool hasChargedPartially() const;
    void setHasChargedPartially(bool value);

    // Removes the three usage values.
    void clearUsageDefaults();

private:
    void _bindAndRegisterDefaults() override;
};
