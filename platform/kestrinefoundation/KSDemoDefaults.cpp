/*
 * Binds one store-demo lock switch, off by default, and offers it for reading only.
 */
#include "kestrinefoundation/KSDemoDefaults.h"

void KSDemoDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"storeDemoApplicationLockEnabled", false},
    });
}

bool KSDemoDefaults::isStoreDemoApplicationLockEnabled() const {
    return boolForProperty("storeDemoApplicationLockEnabled");
}
