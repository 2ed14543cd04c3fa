#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

// Picture in picture.
// Stored in the shell's own domain, each under its property's name.
class KSPIPDefaults final : public KSAbstractDefaults {
public:
    bool allowAutoPIP() const;

private:
    void _bindAndRegisterDefaults() override;
};
