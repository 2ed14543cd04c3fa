#include "lock/KSHomeButtonPressTesselUnlockTrigger.h"

#include "base/KSLog.h"

#include "sillwork/SWDescriptionBuilder.h"

bool KSHomeButtonPressTesselUnlockTrigger::bioUnlock() {
    if (_menuButtonDown || _primed) {
        KSLogLockScreenTesselUnlockBehaviors().info(
            "[KSHomeButtonPressTesselUnlockTrigger] unlocking because menuButtonDown: %d primed: %d", _menuButtonDown,
            _primed);
        return true;
    }
    KSLogLockScreenTesselUnlockBehaviors().info(
        "[KSHomeButtonPressTesselUnlockTrigger] not unlocking because not primed and menu button up");
    return false;
}

void KSHomeButtonPressTesselUnlockTrigger::screenOff() {
    KSLogLockScreenTesselUnlockBehaviors().debug("[KSHomeButtonPressTesselUnlockTrigger] screen off - resetting state");
    _primed = false;
}

void KSHomeButtonPressTesselUnlockTrigger::significantUserInteractionOccurred() {
    if (_primed) {
        KSLogLockScreenTesselUnlockBehaviors().debug(
            "[KSHomeButtonPressTesselUnlockTrigger] unpriming due to significant user interaction");
        _primed = false;
    }
}

void KSHomeButtonPressTesselUnlockTrigger::menuButtonDown() {
    _menuButtonDown = true;
}

void KSHomeButtonPressTesselUnlockTrigger::menuButtonUp() {
    KSLogLockScreenTesselUnlockBehaviors().debug(
        "[KSHomeButtonPressTesselUnlockTrigger] setting menu button up and priming");
    _menuButtonDown = false;
    _primed = true;
}

SWDescriptionBuilder KSHomeButtonPressTesselUnlockTrigger::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder = KSTesselUnlockTrigger::succinctDescriptionBuilder();
    builder.appendBoolWithName(_primed, "primed");
    builder.appendBoolWithName(_menuButtonDown, "menuButtonDown");
    return builder;
}
