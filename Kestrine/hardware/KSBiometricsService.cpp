#include "hardware/KSBiometricsService.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"

#include "kestrinefoundation/KSFCredentialSet.h"
#include "kestrineservices/KSSSystemServiceKeys.h"
#include "kestrineuiservices/KSUIBiometricResource.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "welkin/WKServiceClientAuthenticator.h"
#include "welkin/WKSystemServiceClient.h"

#include <string>

namespace {

constexpr std::uint32_t kTracePointServiceWillBeMade = 730083144;
constexpr std::uint32_t kTracePointServiceMade = 730083148;

} // namespace

std::shared_ptr<KSBiometricsService> KSBiometricsService::create() {
    KSTracePoint(kTracePointServiceWillBeMade);
    auto service = std::make_shared<KSBiometricsService>();
    KSShellServices::current().hardware().systemServiceServer()->setBiometricsDelegate(service);
    KSTracePoint(kTracePointServiceMade);
    return service;
}

std::shared_ptr<KSBiometricsService> KSHardwareServices::biometricsService() {
    return _made(_biometricsService, &KSBiometricsService::create);
}

KSBiometricsService::KSBiometricsService()
    : _biometricResource(KSUIBiometricResource::sharedInstance()),
      _unlockCredentialAuthenticator(std::make_shared<WKServiceClientAuthenticator>(
          std::string(KSSBiometricsServiceUnlockCredentialEntitlement))) {}

void KSBiometricsService::systemServiceServerClientFetchUnlockCredentialSet(
    const std::shared_ptr<KSSystemServiceServer>& /*server*/,
    const std::shared_ptr<WKSystemServiceClient>& client, CredentialSetCompletion completion) {
    if (!completion) {
        return;
    }
    if (!_unlockCredentialAuthenticator->authenticateClient(client)) {
        KSLogCommon().error("Authentication failure: %{public}@ is not permitted to fetch the unlock "
                            "credential set. Ignoring request.",
                            client->description());
        Value::Bytes none;
        completion(none, kKSSystemServiceRefusalNotEntitled);
        return;
    }
    // The resource belongs to the main thread.
    DispatchQueue::main()->async([resource = _biometricResource, completion = std::move(completion)] {
        const std::shared_ptr<KSFCredentialSet>& credentialSet = resource->unlockCredentialSet();
        // No set yet: the reply holds none.
        Value::Bytes serialized = credentialSet ? credentialSet->serializedCredentialSet() : Value::Bytes();
        completion(serialized, {});
    });
}
