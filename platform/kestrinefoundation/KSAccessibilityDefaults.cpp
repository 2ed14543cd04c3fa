/*
 * Binds two reachability switches and reads them by name; the strings in the accessors must match
 * those bound here.
 */
#include "kestrinefoundation/KSAccessibilityDefaults.h"

void KSAccessibilityDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"allowReachability", true},
        {"reallyDisableReachability", false},
    });
}

bool KSAccessibilityDefaults::allowReachability() const {
    return boolForProperty("allowReachability");
}

void KSAccessibilityDefaults::setAllowReachability(bool value) {
    setValueForProperty(value, "allowReachability");
}

// Has no setter in this class, unlike the other switch, and is off until a value is stored.
bool KSAccessibilityDefaults::reallyDisableReachability() const {
    return boolForProperty("reallyDisableReachability");
}
