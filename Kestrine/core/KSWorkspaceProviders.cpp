#include "core/KSWorkspaceProviders.h"

#include "alerts/KSAlertWorkspaceTransactionProvider.h"
#include "alerts/KSWorkspaceAlertItemPresenter.h"
#include "assistant/KSAssistantWorkspaceStateProvider.h"
#include "backlight/KSBacklightControllerWorkspaceProvider.h"
#include "base/KSShellServices.h"
#include "hardware/KSReachabilityManagerWorkspaceProvider.h"
#include "homescreen/KSHomeScreenWorkspaceSide.h"
#include "lock/KSLockScreenWorkspaceTransactionProvider.h"
#include "multitasking/KSMultitaskingWorkspaceSide.h"
#include "notifications/KSNotificationCenterWorkspaceProvider.h"
#include "search/KSSearchEtceteraWorkspaceProvider.h"
#include "statusbar/KSStatusBarWorkspaceSide.h"
#include "update/KSSetupWorkspaceStateProvider.h"
#include "workspace/KSMainWorkspace.h"

#include <memory>

// What the features give the main workspace as it is made: each provider the
// workspace asks of an area above it. The car screen's provider, made over
// the workspace, comes when the shell starts it. The workspace is made lazily,
// below the features, which hand it these through the source the shell
// registers. Main thread only.
KSMainWorkspace::Providers KSWorkspaceProviders::mainWorkspaceProviders(KSShellServices& services) {
    return {
        .alertTransactions = std::make_shared<KSAlertWorkspaceTransactionProvider>(),
        .alertItems = std::make_shared<KSWorkspaceAlertItemPresenter>(),
        .lockScreen = std::make_shared<KSLockScreenWorkspaceTransactionProvider>(),
        .setup = std::make_shared<KSSetupWorkspaceStateProvider>(),
        .assistant = std::make_shared<KSAssistantWorkspaceStateProvider>(),
        .notifications = std::make_shared<KSNotificationCenterWorkspaceProvider>(),
        .search = std::make_shared<KSSearchEtceteraWorkspaceProvider>(),
        // The home screen, multitasking and the status bar.
        .homeScreen = std::make_shared<KSHomeScreenWorkspaceSide>(services),
        .multitasking = std::make_shared<KSMultitaskingWorkspaceSide>(services),
        .statusBar = std::make_shared<KSStatusBarWorkspaceSide>(services),
        // The backlight and the orientation lock.
        .backlight = std::make_shared<KSBacklightControllerWorkspaceProvider>(services),
        // Reachability.
        .reachability = std::make_shared<KSReachabilityManagerWorkspaceProvider>(services),
    };
}
