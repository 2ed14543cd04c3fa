/*
 * Stores the switcher's recents as untyped arrays beside one switch. The three lists are bound
 * without a default, so a caller must be ready for no stored list.
 */
#include "kestrinefoundation/KSAppSwitcherDefaults.h"

void KSAppSwitcherDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"kestrineKillable", false},
        {"recentDisplayItems", nullptr},
        {"recentDisplayItemRoles", nullptr},
        {"legacyRecentApplications", nullptr},
    });
}

bool KSAppSwitcherDefaults::isKestrineKillable() const {
    return boolForProperty("kestrineKillable");
}

Value KSAppSwitcherDefaults::recentDisplayItems() const {
    return arrayForProperty("recentDisplayItems");
}

// Takes whatever value it is given, while the getter reads it back as an array, so callers should
// pass an array.
void KSAppSwitcherDefaults::setRecentDisplayItems(const Value& value) {
    setValueForProperty(value, "recentDisplayItems");
}

Value KSAppSwitcherDefaults::recentDisplayItemRoles() const {
    return arrayForProperty("recentDisplayItemRoles");
}

void KSAppSwitcherDefaults::setRecentDisplayItemRoles(const Value& value) {
    setValueForProperty(value, "recentDisplayItemRoles");
}

Value KSAppSwitcherDefaults::legacyRecentApplications() const {
    return arrayForProperty("legacyRecentApplications");
}

// Removes the older list alone; the current items and roles stay as they are.
void KSAppSwitcherDefaults::clearLegacyDefaults() {
    removeValueForProperty("legacyRecentApplications");
}
