#pragma once

#include "foundation/Value.h"
#include "kestrinefoundation/KSAbstractDefaults.h"

// The app switcher's stored recents and switches.
// Stored in the shell's own domain, each under its property's name.
class KSAppSwitcherDefaults final : public KSAbstractDefaults {
public:
    bool isKestrineKillable() const;
    Value recentDisplayItems() const;
    void setRecentDisplayItems(const Value& value);
    Value recentDisplayItemRoles() const;
    void setRecentDisplayItemRoles(const Value& value);
    Value legacyRecentApplications() const;

    // Removes the recents in their older form.
    void clearLegacyDefaults();

private:
    void _bindAndRegisterDefaults() override;
};
