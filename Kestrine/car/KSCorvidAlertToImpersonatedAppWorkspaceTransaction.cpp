/*
 * Extends the alert-to-application change with a second step: once the old alert is down, the
 * impersonating alert is activated on the car's alert manager. Meanwhile that alert, not the
 * application, is reported as the effective top entity. The order rests on the base class, which
 * calls the deactivation hook when its child has succeeded.
 */
#include "car/KSCorvidAlertToImpersonatedAppWorkspaceTransaction.h"

#include "alerts/KSAlert.h"
#include "car/KSCorvidWorkspaceTransitionRequest.h"
#include "scenes/KSLayoutRole.h"
#include "alerts/KSAlertChangeTransaction.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"

#include <fmt/format.h>

KSCorvidAlertToImpersonatedAppWorkspaceTransaction::KSCorvidAlertToImpersonatedAppWorkspaceTransaction(
    std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request)
    : KSCorvidAlertToAppWorkspaceTransaction(std::move(request)) {
    const auto& context = transitionRequest()->alertContext();
    _toAlert = context ? context->alertToActivate() : nullptr;
    const auto& applicationContext = transitionRequest()->applicationContext();
    KS_ASSERT(applicationContext && applicationContext->applicationForLayoutRole(KSLayoutRole::Primary),
              "Must have an application for the KSCorvidAlertToImpersonatedAppWorkspaceTransaction.");
    // The methods below use this alert without a null check, so it has to be settled here. The
    // base constructor has already insisted on the alert that leaves.
    KS_ASSERT(_toAlert && _toAlert->alert(),
              "Alert impersonator is required for the KSCorvidAlertToImpersonatedAppWorkspaceTransaction.");
}

std::shared_ptr<KSWorkspaceEntity>
KSCorvidAlertToImpersonatedAppWorkspaceTransaction::_effectiveTopEntity() const {
    return _toAlert;
}

void KSCorvidAlertToImpersonatedAppWorkspaceTransaction::_alertDidDeactivate() {
    if (corvidScreenAlertManager()) {
        // No outgoing alert is passed, as it has already been deactivated by now. If that
        // deactivation failed, this hook does not run and the impersonating alert is not activated
        // here.
        addChildTransaction(KSAlertChangeTransaction::withAlertManagerToAlert(
            corvidScreenAlertManager(), KSAlert::fromWorkspace(_toAlert->alert())));
    }
}

std::string KSCorvidAlertToImpersonatedAppWorkspaceTransaction::debugDescription() const {
    const auto to = toEntity();
    return fmt::format("{}\n\tfromCorvidAlert = {}, toApplication: {} (impersonating alert: {})",
                       description(), alert()->description(), to ? to->description() : "(null)",
                       _toAlert->description());
}
