#include "alerts/KSAlertToAlertWorkspaceTransaction.h"

#include "alerts/KSAlertManager.h"
#include "alerts/KSWorkspaceAlert.h"
#include "alerts/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"

KSAlertToAlertWorkspaceTransaction::KSAlertToAlertWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSMainWorkspaceTransaction(std::move(request)) {}

void KSAlertToAlertWorkspaceTransaction::_begin() {
    const auto& alertContext = transitionRequest()->alertContext();
    if (alertContext && alertManager()) {
        if (alertContext->transitionIsAlertActivation()) {
            if (const auto& activating = alertContext->alertToActivate()) {
                alertManager()->activate(activating->alert());
            }
        } else if (const auto& deactivating = alertContext->alertToDeactivate()) {
            alertManager()->deactivate(deactivating->alert());
        }
    }
    KSMainWorkspaceTransaction::_begin();
}
