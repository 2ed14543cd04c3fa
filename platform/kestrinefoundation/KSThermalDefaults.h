#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

// The thermal block.
// Stored in the shell's own domain, each under its property's name.
class KSThermalDefaults final : public KSAbstractDefaults {
public:
    bool wasConnectedToWiFiWhenBrickedForThermalConditions() const;
    void setWasConnectedToWiFiWhenBrickedForThermalConditions(bool value);
    bool suppressThermalWarning() const;

private:
    void _bindAndRegisterDefaults() override;
};
