#include "kestrineuiservices/KSUIBiometricResource.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSUIBiometricResource> KSUIBiometricResource::sharedInstance() {
    return SharedInstance<KSUIBiometricResource>::get([] { return std::make_shared<KSUIBiometricResource>(); });
}
