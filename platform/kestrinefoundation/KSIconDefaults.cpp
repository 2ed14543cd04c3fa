/*
 * Binds the icon settings and two legacy state dictionaries to defaults, and reads, writes or
 * removes them by property name.
 */
#include "kestrinefoundation/KSIconDefaults.h"

void KSIconDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"didShowIconReorderAlert", false},
        {"maxIconListCount", 15},
        {"shouldDisableLiveIcons", false},
        {"legacyIconState", nullptr},
        {"legacyIconState2", nullptr},
    });
}

bool KSIconDefaults::didShowIconReorderAlert() const {
    return boolForProperty("didShowIconReorderAlert");
}

void KSIconDefaults::setDidShowIconReorderAlert(bool value) {
    setValueForProperty(value, "didShowIconReorderAlert");
}

std::uint64_t KSIconDefaults::maxIconListCount() const {
    return unsignedIntegerForProperty("maxIconListCount");
}

bool KSIconDefaults::shouldDisableLiveIcons() const {
    return boolForProperty("shouldDisableLiveIcons");
}

Value KSIconDefaults::legacyIconState() const {
    return dictionaryForProperty("legacyIconState");
}

Value KSIconDefaults::legacyIconState2() const {
    return dictionaryForProperty("legacyIconState2");
}

// Removes only the two legacy entries; the alert flag, the list limit and the live icon switch are
// left alone. Legacy state that is still needed must be read before this call.
void KSIconDefaults::clearLegacyDefaults() {
    removeValueForProperty("legacyIconState");
    removeValueForProperty("legacyIconState2");
}
