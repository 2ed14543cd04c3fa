#include "kestrinefoundation/KSFSimulatedBiometricMatcher.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSFSimulatedBiometricMatcher> KSFSimulatedBiometricMatcher::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSFSimulatedBiometricMatcher>::get(
        [] { return std::make_shared<KSFSimulatedBiometricMatcher>(); });
}

std::shared_ptr<KSFSimulatedBiometricMatcher> KSFSimulatedBiometricMatcher::sharedInstanceIfExists() {
    return SharedInstance<KSFSimulatedBiometricMatcher>::ifExists();
}
