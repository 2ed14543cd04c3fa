#include "kestrinefoundation/KSSecurityDefaults.h"

void KSSecurityDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"allowLockAndUnlockWithCase", true},
        {"dontLockEver", false},
        {"blockedForThermal", false},
    });
}

bool KSSecurityDefaults::allowLockAndUnlockWithCase() const {
    return boolForProperty("allowLockAndUnlockWithCase");
}

bool KSSecurityDefaults::dontLockEver() const {
    return boolForProperty("dontLockEver");
}

bool KSSecurityDefaults::isBlockedForThermal() const {
    return boolForProperty("blockedForThermal");
}

void KSSecurityDefaults::setBlockedForThermal(bool value) {
    setValueForProperty(value, "blockedForThermal");
}
