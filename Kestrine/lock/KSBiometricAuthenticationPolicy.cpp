#include "lock/KSBiometricAuthenticationPolicy.h"

#include "kestrinefoundation/KSFLockOutStatusProvider.h"

bool KSBiometricAuthenticationPolicy::shouldRelockAfterBioUnlock() const {
    return _lockOutStatusProvider && _lockOutStatusProvider->isBlocked();
}
