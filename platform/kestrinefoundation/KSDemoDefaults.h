#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

// Store-demo switches of the shell.
// Stored in the shell's own domain, each under its property's name.
class KSDemoDefaults final : public KSAbstractDefaults {
public:
    bool isStoreDemoApplicationLockEnabled() const;

private:
    void _bindAndRegisterDefaults() override;
};
