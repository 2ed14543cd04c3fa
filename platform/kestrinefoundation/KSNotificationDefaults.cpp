#include "kestrinefoundation/KSNotificationDefaults.h"

void KSNotificationDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"displayIDsWithBadgingEnabled", nullptr},
        {"legacyAlarmList", nullptr},
        {"shouldTestBannerPlayTextTone", false},
    });
}

std::optional<std::vector<std::string>> KSNotificationDefaults::displayIDsWithBadgingEnabled() const {
    return stringArrayForProperty("displayIDsWithBadgingEnabled");
}

void KSNotificationDefaults::setDisplayIDsWithBadgingEnabled(
    const std::optional<std::vector<std::string>>& value) {
    setValueForProperty(value, "displayIDsWithBadgingEnabled");
}

Value KSNotificationDefaults::legacyAlarmList() const {
    return arrayForProperty("legacyAlarmList");
}

bool KSNotificationDefaults::shouldTestBannerPlayTextTone() const {
    return boolForProperty("shouldTestBannerPlayTextTone");
}
