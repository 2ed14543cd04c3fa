#include "alerts/KSAppsToAlertWorkspaceTransaction.h"

#include "alerts/KSAlertManager.h"
#include "alerts/KSWorkspaceAlert.h"
#include "alerts/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSAlertChangeTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"

KSAppsToAlertWorkspaceTransaction::KSAppsToAlertWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSMainWorkspaceTransaction(std::move(request)) {}

void KSAppsToAlertWorkspaceTransaction::_begin() {
    const auto& alertContext = transitionRequest()->alertContext();
    const auto& activating = alertContext ? alertContext->alertToActivate() : nullptr;
    if (activating && activating->alert() && alertManager()) {
        addChildTransaction(
            KSAlertChangeTransaction::withAlertManagerToAlert(alertManager(), activating->alert()));
    }
    KSMainWorkspaceTransaction::_begin();
}
