#include "kestrinefoundation/KSSoundDefaults.h"

void KSSoundDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"ringerMuted", false},
        {"playSoundOnBasebandReset", false},
        {"playSoundOnDeviceWake", false},
        {"vibrateWhenRinging", true},
        {"vibrateWhenSilent", true},
        {"calendarAlarmPath", nullptr},
    });
}

bool KSSoundDefaults::isRingerMuted() const {
    return boolForProperty("ringerMuted");
}

void KSSoundDefaults::setRingerMuted(bool value) {
    setValueForProperty(value, "ringerMuted");
}

bool KSSoundDefaults::playSoundOnBasebandReset() const {
    return boolForProperty("playSoundOnBasebandReset");
}

bool KSSoundDefaults::playSoundOnDeviceWake() const {
    return boolForProperty("playSoundOnDeviceWake");
}

bool KSSoundDefaults::vibrateWhenRinging() const {
    return boolForProperty("vibrateWhenRinging");
}

bool KSSoundDefaults::vibrateWhenSilent() const {
    return boolForProperty("vibrateWhenSilent");
}

std::optional<std::string> KSSoundDefaults::calendarAlarmPath() const {
    return stringForProperty("calendarAlarmPath");
}

void KSSoundDefaults::setCalendarAlarmPath(const std::optional<std::string>& value) {
    setValueForProperty(value, "calendarAlarmPath");
}

void KSSoundDefaults::setPlaySoundOnDeviceWake(bool value) {
    setValueForProperty(value, "playSoundOnDeviceWake");
}
