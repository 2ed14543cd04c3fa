#include "kestrinefoundation/KSPowerDefaults.h"

void KSPowerDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"disableIdleSleep", false},
        {"hideLowPowerAlerts", false},
        {"hideACPower", false},
        {"lowBatteryLevel", 0},
        {"trackPowerEvents", false},
    });
}

bool KSPowerDefaults::disableIdleSleep() const {
    return boolForProperty("disableIdleSleep");
}

void KSPowerDefaults::setDisableIdleSleep(bool value) {
    setValueForProperty(value, "disableIdleSleep");
}

bool KSPowerDefaults::hideLowPowerAlerts() const {
    return boolForProperty("hideLowPowerAlerts");
}

bool KSPowerDefaults::hideACPower() const {
    return boolForProperty("hideACPower");
}

void KSPowerDefaults::setHideACPower(bool value) {
    setValueForProperty(value, "hideACPower");
}

std::int64_t KSPowerDefaults::lowBatteryLevel() const {
    return integerForProperty("lowBatteryLevel");
}

bool KSPowerDefaults::trackPowerEvents() const {
    return boolForProperty("trackPowerEvents");
}

void KSPowerDefaults::setTrackPowerEvents(bool value) {
    setValueForProperty(value, "trackPowerEvents");
}
