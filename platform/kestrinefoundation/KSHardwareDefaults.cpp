/*
 * Binds six home button, switch, cover and sensor settings to default values and reads them back
 * by property name. Each getter and setter passes the base class the same string that the table
 * uses, so a name changed in one place must be changed in all of them; the compiler does not
 * compare the strings.
 */
#include "kestrinefoundation/KSHardwareDefaults.h"

void KSHardwareDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"disableHomeButton", false},
        {"disableHomeButtonDoublePress", false},
        {"homeButtonHapticType", 0},
        {"hasSeenACaseLatchCoverOnce", false},
        {"disableProximitySensor", false},
        {"useHardwareSwitchAsOrientationLock", false},
    });
}

bool KSHardwareDefaults::disableHomeButton() const {
    return boolForProperty("disableHomeButton");
}

bool KSHardwareDefaults::disableHomeButtonDoublePress() const {
    return boolForProperty("disableHomeButtonDoublePress");
}

std::int64_t KSHardwareDefaults::homeButtonHapticType() const {
    return integerForProperty("homeButtonHapticType");
}

// No range check is made here: any signed 64-bit value is handed on as it is. The table's default
// is 0.
void KSHardwareDefaults::setHomeButtonHapticType(std::int64_t value) {
    setValueForProperty(value, "homeButtonHapticType");
}

bool KSHardwareDefaults::hasSeenACaseLatchCoverOnce() const {
    return boolForProperty("hasSeenACaseLatchCoverOnce");
}

void KSHardwareDefaults::setHasSeenACaseLatchCoverOnce(bool value) {
    setValueForProperty(value, "hasSeenACaseLatchCoverOnce");
}

bool KSHardwareDefaults::disableProximitySensor() const {
    return boolForProperty("disableProximitySensor");
}

bool KSHardwareDefaults::useHardwareSwitchAsOrientationLock() const {
    return boolForProperty("useHardwareSwitchAsOrientationLock");
}

void KSHardwareDefaults::setUseHardwareSwitchAsOrientationLock(bool value) {
    setValueForProperty(value, "useHardwareSwitchAsOrientationLock");
}
