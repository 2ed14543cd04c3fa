#include "kestrinefoundation/KSSecurityDefaults.h"

void KSSecurityDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"allowLockAndUnlockWithCase", true},
        {"dontLockEver", false},
        {"blockedForThermal", false},
        {"recordedFailedPasscodeAttempts", 0},
    });
}

bool KSSecurityDefaults::allowLockAndUnlockWithCase() const {
    return boolForProperty("allowLockAndUnlockWithCase");
}

void KSSecurityDefaults::setAllowLockAndUnlockWithCase(bool value) {
    setValueForProperty(value, "allowLockAndUnlockWithCase");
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

std::int64_t KSSecurityDefaults::recordedFailedPasscodeAttempts() const {
    return integerForProperty("recordedFailedPasscodeAttempts");
}

void KSSecurityDefaults::setRecordedFailedPasscodeAttempts(std::int64_t count) {
    // None counted is the default: nothing is kept for it.
    setValueForProperty(count == 0 ? Value() : Value(count), "recordedFailedPasscodeAttempts");
}
