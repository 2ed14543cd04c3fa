#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

// Setup mode.
// Stored in the shell's own domain, each under its property's name.
class KSSetupDefaults final : public KSAbstractDefaults {
public:
    bool inSetupModeForActivationChange() const;
    void setInSetupModeForActivationChange(bool value);

private:
    void _bindAndRegisterDefaults() override;
};
