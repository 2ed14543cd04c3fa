/*
 * Builds a transition request from a car screen controller, which supplies both the display and
 * the alert manager.
 */
#include "car/KSCorvidWorkspaceTransitionRequest.h"

#include "base/KSShellServices.h"
#include "car/KSCorvidScreenController.h"
#include "workspace/KSMainWorkspace.h"

#include "foundation/InternalInconsistencyException.h"

std::shared_ptr<KSCorvidWorkspaceTransitionRequest>
KSCorvidWorkspaceTransitionRequest::requestWithScreenController(
    const std::shared_ptr<KSCorvidScreenController>& screenController) {
    KS_PARAMETER_ASSERT(screenController);
    return _make<KSCorvidWorkspaceTransitionRequest>(screenController);
}

// The base is initialized before the member, so the display is read before the move empties the
// parameter. Its null test lets a missing controller get as far as the assertion in the body.
KSCorvidWorkspaceTransitionRequest::KSCorvidWorkspaceTransitionRequest(
    ConstructionToken token, std::shared_ptr<KSCorvidScreenController> screenController)
    : KSWorkspaceTransitionRequest(token, KSShellServices::current().workspace().mainWorkspace(),
                                   screenController ? screenController->dizDisplay() : nullptr),
      _screenController(std::move(screenController)) {
    KS_PARAMETER_ASSERT(_screenController);
    setAlertManager(_screenController->alertManager());
}
