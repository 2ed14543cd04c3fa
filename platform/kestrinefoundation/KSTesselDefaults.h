#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

// Diagnostics of the fingerprint sensor.
// Stored in the shell's own domain, each under its property's name.
class KSTesselDefaults final : public KSAbstractDefaults {
public:
    bool isLogTimestampsEnabled() const;
    bool isSignpostsEnabled() const;

private:
    void _bindAndRegisterDefaults() override;
};
