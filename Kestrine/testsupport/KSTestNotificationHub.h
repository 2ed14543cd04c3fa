#pragma once

#include "base/KSShellServices.h"
#include "notifications/KSNCNotificationDispatcher.h"

// The services a notification hub of a test works with, as the shell hands
// them to its own: the locator's, made on first use.
inline KSNCNotificationDispatcher::Services KSTestNotificationHubServices() {
    auto& services = KSShellServices::current();
    return {
        .backlightController = services.backlight().backlightController(),
        .lockScreenManager = services.lock().lockScreenManager(),
        .lockStateAggregator = services.lock().lockStateAggregator(),
        .notificationCenterController = services.notifications().notificationCenterController(),
        .setupManager = services.update().setupManager(),
        .alertItemsController = services.alerts().alertItemsController(),
    };
}
