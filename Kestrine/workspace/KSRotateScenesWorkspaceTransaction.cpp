/*
 * Brings the shell's own interface orientation into step with the request's application context at
 * the moment the scene updates are ready to commit. The request and its context supply the
 * orientation, the window host the time the turn takes, and the orientation host is told of both.
 * The base class then carries on with the same transaction.
 */
#include "workspace/KSRotateScenesWorkspaceTransaction.h"

#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "workspace/KSBacklightWorkspaceProvider.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"

KSRotateScenesWorkspaceTransaction::KSRotateScenesWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSAppToAppWorkspaceTransaction(std::move(request)) {}

void KSRotateScenesWorkspaceTransaction::synchronizedTransactionReadyToCommit(
    const std::shared_ptr<SWTransaction>& transaction) {
    const auto request = transitionRequest();
    const auto context = request ? request->applicationContext() : nullptr;
    const auto& windows = KSShellServices::current().base().windowHost();
    const auto& orientation = KSShellServices::current().workspace().interfaceOrientationHost();
    // If the context or a host is absent, or the orientation isn't a valid one, the shell's
    // orientation stays as it is and the base call below still runs.
    if (context && windows && orientation && TKInterfaceOrientationIsValid(context->interfaceOrientation())) {
        // With the screen off, or no backlight made yet, the duration is 0, so the turn isn't
        // animated.
        const double duration = KSWorkspaceBacklight().screenIsOnIfMade() ? windows->windowRotationDuration() : 0;
        orientation->noteInterfaceOrientationChanged(context->interfaceOrientation(), duration, false,
                                                     "KSRotateScenesWorkspaceTransaction ready to commit");
    }
    KSAppToAppWorkspaceTransaction::synchronizedTransactionReadyToCommit(transaction);
}
