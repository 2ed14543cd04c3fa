#include "kestrinefoundation/KSTesselDefaults.h"

void KSTesselDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"logTimestampsEnabled", false},
        {"signpostsEnabled", false},
    });
}

bool KSTesselDefaults::isLogTimestampsEnabled() const {
    return boolForProperty("logTimestampsEnabled");
}

bool KSTesselDefaults::isSignpostsEnabled() const {
    return boolForProperty("signpostsEnabled");
}
