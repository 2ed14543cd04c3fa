#include "kestrinefoundation/KSPIPDefaults.h"

void KSPIPDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"allowAutoPIP", true},
    });
}

bool KSPIPDefaults::allowAutoPIP() const {
    return boolForProperty("allowAutoPIP");
}
