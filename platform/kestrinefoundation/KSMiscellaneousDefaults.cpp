#include "kestrinefoundation/KSMiscellaneousDefaults.h"

void KSMiscellaneousDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"carrierDebuggingAlertVersion", nullptr},
        {"fakeDuoloTriggers", false},
        {"backlightLevel", nullptr},
        {"showStackshotUIFeedback", false},
        {"dataPlanActivationPromptCount", 0},
    });
}

std::optional<std::string> KSMiscellaneousDefaults::carrierDebuggingAlertVersion() const {
    return stringForProperty("carrierDebuggingAlertVersion");
}

void KSMiscellaneousDefaults::setCarrierDebuggingAlertVersion(const std::optional<std::string>& value) {
    setValueForProperty(value, "carrierDebuggingAlertVersion");
}

bool KSMiscellaneousDefaults::fakeDuoloTriggers() const {
    return boolForProperty("fakeDuoloTriggers");
}

void KSMiscellaneousDefaults::setFakeDuoloTriggers(bool value) {
    setValueForProperty(value, "fakeDuoloTriggers");
}

double KSMiscellaneousDefaults::backlightLevel() const {
    return doubleForProperty("backlightLevel");
}

void KSMiscellaneousDefaults::setBacklightLevel(double value) {
    setValueForProperty(value, "backlightLevel");
}

bool KSMiscellaneousDefaults::showStackshotUIFeedback() const {
    return boolForProperty("showStackshotUIFeedback");
}

std::int64_t KSMiscellaneousDefaults::dataPlanActivationPromptCount() const {
    return integerForProperty("dataPlanActivationPromptCount");
}

void KSMiscellaneousDefaults::setDataPlanActivationPromptCount(std::int64_t value) {
    setValueForProperty(value, "dataPlanActivationPromptCount");
}
