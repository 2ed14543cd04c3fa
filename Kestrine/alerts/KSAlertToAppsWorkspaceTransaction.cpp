#include "alerts/KSAlertToAppsWorkspaceTransaction.h"

#include "alerts/KSAlertManager.h"
#include "alerts/KSWorkspaceAlert.h"
#include "alerts/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSAlertChangeTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"

KSAlertToAppsWorkspaceTransaction::KSAlertToAppsWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSToAppsWorkspaceTransaction(std::move(request)) {}

void KSAlertToAppsWorkspaceTransaction::_begin() {
    const auto& alertContext = transitionRequest()->alertContext();
    const auto& leaving = alertContext ? alertContext->alertToDeactivate() : nullptr;
    if (leaving && leaving->alert() && alertManager()) {
        addChildTransaction(KSAlertChangeTransaction::withAlertManagerFromAlertDeactivateAll(
            alertManager(), leaving->alert(), false));
    }
    activateApplications();
    KSToAppsWorkspaceTransaction::_begin();
}
