/*
 * Swaps one car alert for another. The constructor checks the request and pulls out both alerts
 * and the car-trigger flag; the begin step then queues the alert changes on the car's alert
 * manager and points the screen controller's top display at the incoming alert. The base begin
 * runs last, when the child transactions are in place.
 */
#include "car/KSCorvidAlertToAlertWorkspaceTransaction.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "applications/KSActivationSettings.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidWorkspaceTransitionRequest.h"
#include "alerts/KSAlertChangeTransaction.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"

#include <fmt/format.h>

namespace {

// Runs inside the initializer list, so a bad request is caught before the base class receives it.
// A null request yields a null context and fails the first check instead of being dereferenced.
const std::shared_ptr<KSCorvidWorkspaceTransitionRequest>&
checkedRequest(const std::shared_ptr<KSCorvidWorkspaceTransitionRequest>& request) {
    const auto& context = request ? request->alertContext() : nullptr;
    KS_ASSERT(context != nullptr, "Invalid parameter not satisfying: alertContext != nil");
    KS_ASSERT(!KSWorkspaceEntitiesAreAnalogous(context->alertToActivate(), context->alertToDeactivate()),
              "Can't transition from/to the same alert");
    return request;
}

} // namespace

KSCorvidAlertToAlertWorkspaceTransaction::KSCorvidAlertToAlertWorkspaceTransaction(
    std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request)
    : KSCorvidWorkspaceTransaction(checkedRequest(request)) {
    const auto& context = transitionRequest()->alertContext();
    const auto& activating = context->alertToActivate();
    const auto& deactivating = context->alertToDeactivate();
    // Either side may be missing: the checks demand a context and two entities that are not
    // analogous, not two alerts. A null here is handled in the begin step and printed as "(null)".
    _activatingAlert = activating ? KSAlert::fromWorkspace(activating->alert()) : nullptr;
    _deactivatingAlert = deactivating ? KSAlert::fromWorkspace(deactivating->alert()) : nullptr;
    _activationTriggeredFromCorvid =
        activating && activating->boolForActivationSetting(kKSAppActivationSettingFromCorvid);
}

void KSCorvidAlertToAlertWorkspaceTransaction::_begin() {
    if (corvidScreenAlertManager() && _activatingAlert) {
        addChildTransaction(KSAlertChangeTransaction::withAlertManagerToAlert(
            corvidScreenAlertManager(), _activatingAlert, _deactivatingAlert));
        // Not an activation: the alert beneath comes back and this one leaves the stack.
        const auto& context = transitionRequest()->alertContext();
        // Say alert B lies beneath alert A and A is dismissed: B is activating, A is deactivating
        // and the context is no activation, so a second child takes A away. When A newly covers B,
        // this is skipped and B stays in the stack.
        if (_deactivatingAlert && !context->transitionIsAlertActivation()) {
            addChildTransaction(KSAlertChangeTransaction::withAlertManagerFromAlertDeactivateAll(
                corvidScreenAlertManager(), _deactivatingAlert, false));
        }
    }
    // The alert that comes to the top of the car's stack.
    corvidScreenController()->setEffectiveTopDisplay(_activatingAlert, _activationTriggeredFromCorvid,
                                                     nullptr);
    KSCorvidWorkspaceTransaction::_begin();
}

std::string KSCorvidAlertToAlertWorkspaceTransaction::debugDescription() const {
    return fmt::format("{}\n\tfromAlert = {}\n\ttoAlert = {}", description(),
                       _deactivatingAlert ? _deactivatingAlert->description() : "(null)",
                       _activatingAlert ? _activatingAlert->description() : "(null)");
}
