/*
 * Reads the flag from the domain's stored preferences on each call, keeping no copy, through one
 * shared instance that the registry hands out.
 */
#include "controlcenterui/CCUIControlCenterDefaults.h"

#include "foundation/SingletonRegistry.h"
#include "foundation/UserDefaults.h"

std::shared_ptr<CCUIControlCenterDefaults> CCUIControlCenterDefaults::standardDefaults() {
    return SharedInstance<CCUIControlCenterDefaults>::get(
        [] { return std::make_shared<CCUIControlCenterDefaults>(); });
}

bool CCUIControlCenterDefaults::shouldAlwaysBeEnabled() const {
    return UserDefaults::forDomain(kDomain)->boolForKey(kShouldAlwaysBeEnabledKey);
}
