#pragma once

#include "foundation/Object.h"

#include <memory>

// What the UI services library knows of the device's fingerprint sensor:
// whether biometric authentication is set up and switched on. Off until the
// device says otherwise. A registry singleton; main thread only.
class KSUIBiometricResource final : public Object {
public:
    static std::shared_ptr<KSUIBiometricResource> sharedInstance();

    bool hasBiometricAuthenticationCapabilityEnabled() const { return _biometricAuthenticationEnabled; }
    void setBiometricAuthenticationCapabilityEnabled(bool enabled) { _biometricAuthenticationEnabled = enabled; }

private:
    bool _biometricAuthenticationEnabled = false;
};
