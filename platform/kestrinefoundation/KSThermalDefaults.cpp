#include "kestrinefoundation/KSThermalDefaults.h"

void KSThermalDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"wasConnectedToWiFiWhenBrickedForThermalConditions", false},
        {"suppressThermalWarning", false},
    });
}

bool KSThermalDefaults::wasConnectedToWiFiWhenBrickedForThermalConditions() const {
    return boolForProperty("wasConnectedToWiFiWhenBrickedForThermalConditions");
}

void KSThermalDefaults::setWasConnectedToWiFiWhenBrickedForThermalConditions(bool value) {
    setValueForProperty(value, "wasConnectedToWiFiWhenBrickedForThermalConditions");
}

bool KSThermalDefaults::suppressThermalWarning() const {
    return boolForProperty("suppressThermalWarning");
}
