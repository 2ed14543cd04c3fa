/*
 * Binds the lock screen settings to defaults and reads or writes them by property name. Four of
 * the seven can be set through this class; the others have getters only. The getters report stored
 * choices one by one and do not combine them into a decision.
 */
#include "kestrinefoundation/KSLockScreenDefaults.h"

void KSLockScreenDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"useFoyer", true},
        {"foyerAccessCode", "plumcoverportal"},
        {"lostModeDisableFoyer", false},
        {"limitFeaturesForRemoteLock", false},
        {"showAuthenticationEngineeringUI", false},
        {"showLegalText", false},
        {"showSupervisionText", true},
    });
}

// Does not take lostModeDisableFoyer into account: with useFoyer true this returns true even when
// the other flag is also true. A caller that cares about lost mode has to read both.
bool KSLockScreenDefaults::useFoyer() const {
    return boolForProperty("useFoyer");
}

void KSLockScreenDefaults::setUseFoyer(bool value) {
    setValueForProperty(value, "useFoyer");
}

std::string KSLockScreenDefaults::foyerAccessCode() const {
    // The lookup gives an optional string. An absent value becomes an empty one, so callers need
    // no check for absence but cannot tell the two cases apart.
    return stringForProperty("foyerAccessCode").value_or("");
}

bool KSLockScreenDefaults::lostModeDisableFoyer() const {
    return boolForProperty("lostModeDisableFoyer");
}

bool KSLockScreenDefaults::limitFeaturesForRemoteLock() const {
    return boolForProperty("limitFeaturesForRemoteLock");
}

void KSLockScreenDefaults::setLimitFeaturesForRemoteLock(bool value) {
    setValueForProperty(value, "limitFeaturesForRemoteLock");
}

bool KSLockScreenDefaults::showAuthenticationEngineeringUI() const {
    return boolForProperty("showAuthenticationEngineeringUI");
}

bool KSLockScreenDefaults::showLegalText() const {
    return boolForProperty("showLegalText");
}

void KSLockScreenDefaults::setShowLegalText(bool value) {
    setValueForProperty(value, "showLegalText");
}

// Starts out true, unlike showLegalText, which starts out false; the two texts are switched
// independently.
bool KSLockScreenDefaults::showSupervisionText() const {
    return boolForProperty("showSupervisionText");
}

void KSLockScreenDefaults::setShowSupervisionText(bool value) {
    setValueForProperty(value, "showSupervisionText");
}
