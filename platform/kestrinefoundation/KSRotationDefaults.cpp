#include "kestrinefoundation/KSRotationDefaults.h"

void KSRotationDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"videoRotationEnabled", false},
        {"lastLockedOrientation", static_cast<int>(TKInterfaceOrientation::Unknown)},
    });
}

bool KSRotationDefaults::isVideoRotationEnabled() const {
    return boolForProperty("videoRotationEnabled");
}

void KSRotationDefaults::setVideoRotationEnabled(bool enabled) {
    setValueForProperty(enabled, "videoRotationEnabled");
}

TKInterfaceOrientation KSRotationDefaults::lastLockedOrientation() const {
    std::int64_t stored = integerForProperty("lastLockedOrientation");
    bool known = stored >= static_cast<int>(TKInterfaceOrientation::Unknown) &&
                 stored <= static_cast<int>(TKInterfaceOrientation::LandscapeLeft);
    return known ? static_cast<TKInterfaceOrientation>(stored) : TKInterfaceOrientation::Unknown;
}

void KSRotationDefaults::setLastLockedOrientation(TKInterfaceOrientation value) {
    setValueForProperty(static_cast<int>(value), "lastLockedOrientation");
}
