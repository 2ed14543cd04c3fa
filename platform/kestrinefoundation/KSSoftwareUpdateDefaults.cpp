#include "kestrinefoundation/KSSoftwareUpdateDefaults.h"

namespace {

constexpr const char* kLegacyBadgeKey = "badgedForSoftwareUpdate";

} // namespace

void KSSoftwareUpdateDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"softwareUpdateState", nullptr},
        {"lastOSVersion", nullptr},
    });
}

Value KSSoftwareUpdateDefaults::softwareUpdateState() const {
    return dictionaryForProperty("softwareUpdateState");
}

void KSSoftwareUpdateDefaults::setSoftwareUpdateState(const Value& value) {
    setValueForProperty(value, "softwareUpdateState");
}

std::optional<std::string> KSSoftwareUpdateDefaults::lastOSVersion() const {
    return stringForProperty("lastOSVersion");
}

void KSSoftwareUpdateDefaults::setLastOSVersion(const std::optional<std::string>& value) {
    setValueForProperty(value, "lastOSVersion");
}

Value KSSoftwareUpdateDefaults::storedLastOSVersion() const {
    return store()->objectForKey(keyForProperty("lastOSVersion").value_or("lastOSVersion"));
}

void KSSoftwareUpdateDefaults::clearLegacyBadgePreference() {
    store()->removeObjectForKey(kLegacyBadgeKey);
}
