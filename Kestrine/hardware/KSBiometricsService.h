#pragma once

#include "hardware/KSSystemServiceServer.h"

#include "foundation/Object.h"

#include <memory>

class KSUIBiometricResource;
class WKServiceClientAuthenticator;

// Hands the fingerprint unlock credential set, serialized, to the processes
// that hold the unlock-credential entitlement, and to nobody else. The
// credentials are never logged or described, and no copy of them outlives
// the reply.
class KSBiometricsService final : public Object, public KSSystemServiceServerBiometricsDelegate {
public:
    // Made on first use; becomes the facility's biometrics delegate.
    static std::shared_ptr<KSBiometricsService> create();

    KSBiometricsService();

    const std::shared_ptr<KSUIBiometricResource>& biometricResource() const { return _biometricResource; }

    // KSSystemServiceServerBiometricsDelegate
    void systemServiceServerClientFetchUnlockCredentialSet(const std::shared_ptr<KSSystemServiceServer>& server,
                                                           const std::shared_ptr<WKSystemServiceClient>& client,
                                                           CredentialSetCompletion completion) override;

private:
    std::shared_ptr<KSUIBiometricResource> _biometricResource;
    std::shared_ptr<WKServiceClientAuthenticator> _unlockCredentialAuthenticator;
};
