#include "kestrinefoundation/KSStatusBarDefaults.h"

void KSStatusBarDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"suppressStatusBarOverrideForScreenSharing", false},
        {"showOptimalCellDataForRoadlink", false},
        {"showProblemReportItemForRoadlink", false},
        {"showRSSI", false},
        {"showGSMRSSI", false},
        {"showBatteryPercentage", false},
        {"showBatteryLevel", false},
        {"countryCodesShowingEmergencyOnlyStatus", nullptr},
    });
}

bool KSStatusBarDefaults::suppressStatusBarOverrideForScreenSharing() const {
    return boolForProperty("suppressStatusBarOverrideForScreenSharing");
}

bool KSStatusBarDefaults::showOptimalCellDataForRoadlink() const {
    return boolForProperty("showOptimalCellDataForRoadlink");
}

bool KSStatusBarDefaults::showProblemReportItemForRoadlink() const {
    return boolForProperty("showProblemReportItemForRoadlink");
}

bool KSStatusBarDefaults::showRSSI() const {
    return boolForProperty("showRSSI");
}

bool KSStatusBarDefaults::showGSMRSSI() const {
    return boolForProperty("showGSMRSSI");
}

bool KSStatusBarDefaults::showBatteryPercentage() const {
    return boolForProperty("showBatteryPercentage");
}

bool KSStatusBarDefaults::showBatteryLevel() const {
    return boolForProperty("showBatteryLevel");
}

std::optional<std::vector<std::string>> KSStatusBarDefaults::countryCodesShowingEmergencyOnlyStatus() const {
    return stringArrayForProperty("countryCodesShowingEmergencyOnlyStatus");
}
