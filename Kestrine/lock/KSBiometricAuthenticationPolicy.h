#pragma once

#include "foundation/Object.h"
#include "kestrineuiservices/KSUIBiometricResource.h"

#include <memory>

class KSFLockOutStatusProvider;

// Answers the biometric resource whether to lock again right after a
// fingerprint unlock: only while the device is blocked.
class KSBiometricAuthenticationPolicy final : public Object, public KSUIBiometricAuthenticationPolicy {
public:
    KSBiometricAuthenticationPolicy() = default;
    explicit KSBiometricAuthenticationPolicy(std::shared_ptr<KSFLockOutStatusProvider> lockOutStatusProvider)
        : _lockOutStatusProvider(std::move(lockOutStatusProvider)) {}

    // The provider's isBlocked; false without a provider.
    bool shouldRelockAfterBioUnlock() const override;

private:
    std::shared_ptr<KSFLockOutStatusProvider> _lockOutStatusProvider;
};
