#include "kestrinefoundation/KSSetupDefaults.h"

void KSSetupDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"inSetupModeForActivationChange", false},
    });
}

bool KSSetupDefaults::inSetupModeForActivationChange() const {
    return boolForProperty("inSetupModeForActivationChange");
}

void KSSetupDefaults::setInSetupModeForActivationChange(bool value) {
    setValueForProperty(value, "inSetupModeForActivationChange");
}
