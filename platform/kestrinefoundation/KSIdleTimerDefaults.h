#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

// Idle timing, dimming and lift to wake.
// Stored in the shell's own domain, each under its property's name.
class KSIdleTimerDefaults final : public KSAbstractDefaults {
public:
    double minimumLockscreenIdleTime() const;
    bool supportLiftToWake() const;
    bool isBacklightLoggingEnabled() const;
    bool disableAutoDim() const;
    bool dontDimOrLockWhileConnectedToPower() const;

private:
    void _bindAndRegisterDefaults() override;
};
