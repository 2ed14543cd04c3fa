#include "kestrinefoundation/KSMultiUserDefaults.h"

void KSMultiUserDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"forceLoginWindow", false},
        {"disablesInternalDebugBlockingTasksUI", false},
    });
}

bool KSMultiUserDefaults::forceLoginWindow() const {
    return boolForProperty("forceLoginWindow");
}

void KSMultiUserDefaults::setForceLoginWindow(bool value) {
    setValueForProperty(value, "forceLoginWindow");
}

bool KSMultiUserDefaults::disablesInternalDebugBlockingTasksUI() const {
    return boolForProperty("disablesInternalDebugBlockingTasksUI");
}
