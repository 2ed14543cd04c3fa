/*
 * Registers one switch, allowed by default, and reads it back under the same name.
 */
#include "kestrinefoundation/KSGestureDefaults.h"

void KSGestureDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"systemGesturesAllowed", true},
    });
}

bool KSGestureDefaults::isSystemGesturesAllowed() const {
    return boolForProperty("systemGesturesAllowed");
}
