#pragma once

#include "alerts/KSMainAlertManager.h"
#include "base/KSShellServices.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "workspace/KSMainWorkspace.h"

// The services a notification hub of a test works with, as the shell hands
// them to its own: the locator's, made on first use.
inline KSNCNotificationDispatcher::Services KSTestNotificationHubServices() {
    auto& services = KSShellServices::current();
    const auto workspace = services.workspace().mainWorkspaceIfExists();
    return {
        .backlightController = services.backlight().backlightController(),
        .lockScreenManager = services.lock().lockScreenManager(),
        .lockStateAggregator = services.lock().lockStateAggregator(),
        .notificationCenterController = services.notifications().notificationCenterController(),
        .setupManager = services.update().setupManager(),
        .alertItemsController = services.alerts().alertItemsController(),
        .mainAlertManager = workspace ? workspace->alertManager<KSMainAlertManager>() : nullptr,
    };
}
