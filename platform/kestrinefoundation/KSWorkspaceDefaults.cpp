#include "kestrinefoundation/KSWorkspaceDefaults.h"

void KSWorkspaceDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"alwaysBreadcrumb", false},
        {"neverBreadcrumb", false},
        {"trellisEnabled", true},
        {"sideAppState", nullptr},
    });
}

bool KSWorkspaceDefaults::alwaysBreadcrumb() const {
    return boolForProperty("alwaysBreadcrumb");
}

bool KSWorkspaceDefaults::neverBreadcrumb() const {
    return boolForProperty("neverBreadcrumb");
}

bool KSWorkspaceDefaults::isTrellisEnabled() const {
    return boolForProperty("trellisEnabled");
}

Value KSWorkspaceDefaults::sideAppState() const {
    return dictionaryForProperty("sideAppState");
}

void KSWorkspaceDefaults::setSideAppState(const Value& value) {
    setValueForProperty(value, "sideAppState");
}
