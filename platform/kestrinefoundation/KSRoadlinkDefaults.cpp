#include "kestrinefoundation/KSRoadlinkDefaults.h"

void KSRoadlinkDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"roadlinkStartApplicationIdentifier", nullptr},
        {"roadlinkEndApplicationIdentifier", nullptr},
    });
}

std::optional<std::string> KSRoadlinkDefaults::roadlinkStartApplicationIdentifier() const {
    return stringForProperty("roadlinkStartApplicationIdentifier");
}

void KSRoadlinkDefaults::setRoadlinkStartApplicationIdentifier(const std::optional<std::string>& value) {
    setValueForProperty(value, "roadlinkStartApplicationIdentifier");
}

std::optional<std::string> KSRoadlinkDefaults::roadlinkEndApplicationIdentifier() const {
    return stringForProperty("roadlinkEndApplicationIdentifier");
}

void KSRoadlinkDefaults::setRoadlinkEndApplicationIdentifier(const std::optional<std::string>& value) {
    setValueForProperty(value, "roadlinkEndApplicationIdentifier");
}
