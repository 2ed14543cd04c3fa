#include "kestrinefoundation/KSUsageDefaults.h"

void KSUsageDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"batteryUsageTime", nullptr},
        {"standbyTime", nullptr},
        {"hasChargedPartially", false},
    });
}

std::optional<double> KSUsageDefaults::batteryUsageTime() const {
    return optionalDoubleForProperty("batteryUsageTime");
}

void KSUsageDefaults::setBatteryUsageTime(std::optional<double> value) {
    setValueForProperty(value, "batteryUsageTime");
}

std::optional<double> KSUsageDefaults::standbyTime() const {
    return optionalDoubleForProperty("standbyTime");
}

void KSUsageDefaults::setStandbyTime(std::optional<double> value) {
    setValueForProperty(value, "standbyTime");
}

bool KSUsageDefaults::hasChargedPartially() const {
    return boolForProperty("hasChargedPartially");
}

void KSUsageDefaults::setHasChargedPartially(bool value) {
    setValueForProperty(value, "hasChargedPartially");
}

void KSUsageDefaults::clearUsageDefaults() {
    removeValueForProperty("batteryUsageTime");
    removeValueForProperty("standbyTime");
    removeValueForProperty("hasChargedPartially");
}
