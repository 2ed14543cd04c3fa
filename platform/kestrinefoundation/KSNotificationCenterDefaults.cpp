#include "kestrinefoundation/KSNotificationCenterDefaults.h"

void KSNotificationCenterDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"batteryWidgetAlwaysAvailable", false},
        {"widgetLoggingEnabled", false},
        {"showInternalWidgets", false},
        {"showWidgetSnapshotDebugLabels", false},
    });
}

bool KSNotificationCenterDefaults::isBatteryWidgetAlwaysAvailable() const {
    return boolForProperty("batteryWidgetAlwaysAvailable");
}

bool KSNotificationCenterDefaults::isWidgetLoggingEnabled() const {
    return boolForProperty("widgetLoggingEnabled");
}

bool KSNotificationCenterDefaults::showInternalWidgets() const {
    return boolForProperty("showInternalWidgets");
}

bool KSNotificationCenterDefaults::showWidgetSnapshotDebugLabels() const {
    return boolForProperty("showWidgetSnapshotDebugLabels");
}
