#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

// Whether the tunable settings may be edited, and whether their archive must be migrated.
// Stored in the shell's own domain, each under its property's name.
class KSPrototypingDefaults final : public KSAbstractDefaults {
public:
    bool allowPrototypeSettings() const;
    bool prototypeSettingsNeedsMigration() const;
    void setPrototypeSettingsNeedsMigration(bool value);

private:
    void _bindAndRegisterDefaults() override;
};
