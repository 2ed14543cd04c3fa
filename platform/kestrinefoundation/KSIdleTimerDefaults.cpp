/*
 * Registers the idle, dimming and lift-to-wake settings and reads them by property name; it offers
 * no setters.
 */
#include "kestrinefoundation/KSIdleTimerDefaults.h"

void KSIdleTimerDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"minimumLockscreenIdleTime", 0.0},
        {"supportLiftToWake", true},
        {"backlightLoggingEnabled", false},
        {"disableAutoDim", false},
        {"dontDimOrLockWhileConnectedToPower", false},
    });
}

double KSIdleTimerDefaults::minimumLockscreenIdleTime() const {
    return doubleForProperty("minimumLockscreenIdleTime");
}

bool KSIdleTimerDefaults::supportLiftToWake() const {
    return boolForProperty("supportLiftToWake");
}

bool KSIdleTimerDefaults::isBacklightLoggingEnabled() const {
    return boolForProperty("backlightLoggingEnabled");
}

// This flag and dontDimOrLockWhileConnectedToPower are separate, and neither getter looks at the
// other, so a caller that must honour both has to read both.
bool KSIdleTimerDefaults::disableAutoDim() const {
    return boolForProperty("disableAutoDim");
}

bool KSIdleTimerDefaults::dontDimOrLockWhileConnectedToPower() const {
    return boolForProperty("dontDimOrLockWhileConnectedToPower");
}
