#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

#include <cstdint>

// Locking rules and the thermal block.
// Stored in the shell's own domain, each under its property's name.
class KSSecurityDefaults final : public KSAbstractDefaults {
public:
    bool allowLockAndUnlockWithCase() const;
    void setAllowLockAndUnlockWithCase(bool value);
    bool dontLockEver() const;
    bool isBlockedForThermal() const;
    void setBlockedForThermal(bool value);
    // Wrong passcodes in a row as the lock-out controller last counted them
    // (0 when none): a second record, in another file and folder than the
    // controller's own state, so that deleting that state, or putting an
    // older copy of it in its place, buys no fresh attempts.
    std::int64_t recordedFailedPasscodeAttempts() const;
    void setRecordedFailedPasscodeAttempts(std::int64_t count);

private:
    void _bindAndRegisterDefaults() override;
};
