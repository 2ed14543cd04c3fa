#include "kestrineuiservices/KSUIBiometricResource.h"

#include "kestrineuiservices/KSUIBiometricEvent.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSUIBiometricResource> KSUIBiometricResource::sharedInstance() {
    return SharedInstance<KSUIBiometricResource>::get([] { return std::make_shared<KSUIBiometricResource>(); });
}

void KSUIBiometricResource::noteBiometricEvent(std::uint64_t event) {
    if (event == KSUIBiometricEventFingerOn || event == KSUIBiometricEventFingerOff) {
        _fingerOn = event == KSUIBiometricEventFingerOn;
    }
    _observers.enumerate([&](KSUIBiometricResourceObserver& observer) { observer.biometricResourceObserveEvent(*this, event); });
}
