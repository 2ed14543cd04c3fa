#pragma once

#include "foundation/Value.h"
#include "kestrinefoundation/KSAbstractDefaults.h"

#include <cstdint>

// Home-screen icons, and the icon states older builds kept here.
// Stored in the shell's own domain, each under its property's name.
class KSIconDefaults final : public KSAbstractDefaults {
public:
    bool didShowIconReorderAlert() const;
    void setDidShowIconReorderAlert(bool value);
    std::uint64_t maxIconListCount() const;
    bool shouldDisableLiveIcons() const;
    Value legacyIconState() const;
    Value legacyIconState2() const;

    // Removes both older icon states.
    void clearLegacyDefaults();

private:
    void _bindAndRegisterDefaults() override;
};
