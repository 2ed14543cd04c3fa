#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

// The user's system-gesture switch.
// Stored in the shell's own domain, each under its property's name.
class KSGestureDefaults final : public KSAbstractDefaults {
public:
    bool isSystemGesturesAllowed() const;

private:
    void _bindAndRegisterDefaults() override;
};
