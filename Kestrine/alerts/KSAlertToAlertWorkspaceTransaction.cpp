#include "alerts/KSAlertToAlertWorkspaceTransaction.h"

#include "alerts/KSAlertManager.h"
#include "alerts/KSWorkspaceAlert.h"
#include "alerts/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSAlertChangeTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"

KSAlertToAlertWorkspaceTransaction::KSAlertToAlertWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSMainWorkspaceTransaction(std::move(request)) {}

void KSAlertToAlertWorkspaceTransaction::_begin() {
    const auto& alertContext = transitionRequest()->alertContext();
    const auto& activating = alertContext ? alertContext->alertToActivate() : nullptr;
    const auto& deactivating = alertContext ? alertContext->alertToDeactivate() : nullptr;
    const auto leaving = deactivating ? deactivating->alert() : nullptr;
    if (alertContext && alertManager()) {
        if (alertContext->transitionIsAlertActivation()) {
            if (activating && activating->alert()) {
                addChildTransaction(KSAlertChangeTransaction::withAlertManagerToAlert(
                    alertManager(), activating->alert(), leaving));
            }
        } else if (leaving) {
            addChildTransaction(KSAlertChangeTransaction::withAlertManagerFromAlertDeactivateAll(
                alertManager(), leaving, false));
        }
    }
    KSMainWorkspaceTransaction::_begin();
}
