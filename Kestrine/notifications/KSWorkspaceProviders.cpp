/*
 * Gathers the feature areas' providers into one set and creates the main workspace with it when
 * the shell's locator is asked for the workspace.
 */
#include "notifications/KSWorkspaceProviders.h"

#include "alerts/KSAlertWorkspaceTransactionProvider.h"
#include "alerts/KSWorkspaceAlertItemPresenter.h"
#include "assistant/KSAssistantWorkspaceStateProvider.h"
#include "base/KSShellServices.h"
#include "lock/KSLockScreenWorkspaceTransactionProvider.h"
#include "notifications/KSNotificationCenterWorkspaceProvider.h"
#include "search/KSSearchEtceteraWorkspaceProvider.h"
#include "update/KSSetupWorkspaceStateProvider.h"

#include <memory>

KSMainWorkspace::Providers KSMakeWorkspaceProviders() {
    // Each call makes new provider objects. Designated initializers have to follow the order in
    // which Providers declares its fields, so a new entry goes in at its declared place.
    return {
        .alertTransactions = std::make_shared<KSAlertWorkspaceTransactionProvider>(),
        .alertItems = std::make_shared<KSWorkspaceAlertItemPresenter>(),
        .lockScreen = std::make_shared<KSLockScreenWorkspaceTransactionProvider>(),
        .setup = std::make_shared<KSSetupWorkspaceStateProvider>(),
        .assistant = std::make_shared<KSAssistantWorkspaceStateProvider>(),
        .notifications = std::make_shared<KSNotificationCenterWorkspaceProvider>(),
        .search = std::make_shared<KSSearchEtceteraWorkspaceProvider>(),
    };
}

std::shared_ptr<KSMainWorkspace> KSShellServices::mainWorkspace() {
    // The set is built inside the maker, so no provider is made before the workspace itself.
    return _made(_mainWorkspace, [] { return KSMainWorkspace::create(KSMakeWorkspaceProviders()); });
}
