#include "kestrinefoundation/KSSOSDefaults.h"

void KSSOSDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"disablesForAccessibility", false},
        {"hasIndiaConfiguration", false},
        {"numberOfPressesToTrigger", 5},
    });
}

bool KSSOSDefaults::disablesForAccessibility() const {
    return boolForProperty("disablesForAccessibility");
}

bool KSSOSDefaults::hasIndiaConfiguration() const {
    return boolForProperty("hasIndiaConfiguration");
}

std::int64_t KSSOSDefaults::numberOfPressesToTrigger() const {
    return integerForProperty("numberOfPressesToTrigger");
}
