#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

// Locking rules and the thermal block.
// Stored in the shell's own domain, each under its property's name.
class KSSecurityDefaults final : public KSAbstractDefaults {
public:
    bool allowLockAndUnlockWithCase() const;
    bool dontLockEver() const;
    bool isBlockedForThermal() const;
    void setBlockedForThermal(bool value);

private:
    void _bindAndRegisterDefaults() override;
};
