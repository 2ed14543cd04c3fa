#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

// Accessibility switches of the shell's own features.
// Stored in the shell's own domain, each under its property's name.
class KSAccessibilityDefaults final : public KSAbstractDefaults {
public:
    bool allowReachability() const;
    void setAllowReachability(bool value);
    bool reallyDisableReachability() const;

private:
    void _bindAndRegisterDefaults() override;
};
