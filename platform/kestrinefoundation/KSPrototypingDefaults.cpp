#include "kestrinefoundation/KSPrototypingDefaults.h"

void KSPrototypingDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"allowPrototypeSettings", false},
        {"prototypeSettingsNeedsMigration", false},
    });
}

bool KSPrototypingDefaults::allowPrototypeSettings() const {
    return boolForProperty("allowPrototypeSettings");
}

bool KSPrototypingDefaults::prototypeSettingsNeedsMigration() const {
    return boolForProperty("prototypeSettingsNeedsMigration");
}

void KSPrototypingDefaults::setPrototypeSettingsNeedsMigration(bool value) {
    setValueForProperty(value, "prototypeSettingsNeedsMigration");
}
