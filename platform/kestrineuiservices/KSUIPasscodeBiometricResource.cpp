#include "kestrineuiservices/KSUIPasscodeBiometricResource.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSUIPasscodeBiometricResource> KSUIPasscodeBiometricResource::sharedInstance() {
    return SharedInstance<KSUIPasscodeBiometricResource>::get(
        [] { return std::make_shared<KSUIPasscodeBiometricResource>(); });
}

std::shared_ptr<KSUIBiometricMatchingAssertion>
KSUIPasscodeBiometricResource::acquireMatchingAssertionWithModeReason(std::uint64_t matchMode,
                                                                      const std::string& reason) {
    const auto factory = _factory.lock();
    return factory ? factory->acquireMatchingAssertionWithModeReason(matchMode, reason) : nullptr;
}
