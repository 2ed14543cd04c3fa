#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

#include <cstdint>

// Home button, side switch, case cover and proximity sensor.
// Stored in the shell's own domain, each under its property's name.
class KSHardwareDefaults final : public KSAbstractDefaults {
public:
    bool disableHomeButton() const;
    bool disableHomeButtonDoublePress() const;
    std::int64_t homeButtonHapticType() const;
    void setHomeButtonHapticType(std::int64_t value);
    bool hasSeenACaseLatchCoverOnce() const;
    void setHasSeenACaseLatchCoverOnce(bool value);
    bool disableProximitySensor() const;
    // The side switch locks the rotation instead of muting the ringer.
    bool useHardwareSwitchAsOrientationLock() const;
    void setUseHardwareSwitchAsOrientationLock(bool value);

private:
    void _bindAndRegisterDefaults() override;
};
