#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

#include <cstdint>

// The emergency-call button sequence.
// Stored in the shell's own domain, each under its property's name.
class KSSOSDefaults final : public KSAbstractDefaults {
public:
    bool disablesForAccessibility() const;
    bool hasIndiaConfiguration() const;
    std::int64_t numberOfPressesToTrigger() const;

private:
    void _bindAndRegisterDefaults() override;
};
