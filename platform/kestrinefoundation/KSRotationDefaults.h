#pragma once

#include "graphics/InterfaceOrientation.h"
#include "kestrinefoundation/KSAbstractDefaults.h"

// Rotation and the user's rotation lock.
// Stored in the shell's own domain, each under its property's name.
class KSRotationDefaults final : public KSAbstractDefaults {
public:
    bool isVideoRotationEnabled() const;
    void setVideoRotationEnabled(bool enabled);
    TKInterfaceOrientation lastLockedOrientation() const;
    void setLastLockedOrientation(TKInterfaceOrientation value);

private:
    void _bindAndRegisterDefaults() override;
};
