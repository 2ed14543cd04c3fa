#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

#include <string>

// Which lock screen the shell shows and what it shows on it.
// Stored in the shell's own domain, each under its property's name.
class KSLockScreenDefaults final : public KSAbstractDefaults {
public:
    bool useFoyer() const;
    void setUseFoyer(bool value);
    // The code that, entered in the lock-screen settings, switches the cover
    // pages on (15 lower-case letters).
    std::string foyerAccessCode() const;
    bool lostModeDisableFoyer() const;
    bool limitFeaturesForRemoteLock() const;
    void setLimitFeaturesForRemoteLock(bool value);
    bool showAuthenticationEngineeringUI() const;
    bool showLegalText() const;
    void setShowLegalText(bool value);
    bool showSupervisionText() const;
    void setShowSupervisionText(bool value);

private:
    void _bindAndRegisterDefaults() override;
};
