#include "workspace/KSRotateScenesWorkspaceTransaction.h"

#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"
#include "core/Kestrine.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

KSRotateScenesWorkspaceTransaction::KSRotateScenesWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSAppToAppWorkspaceTransaction(std::move(request)) {}

void KSRotateScenesWorkspaceTransaction::synchronizedTransactionReadyToCommit(
    const std::shared_ptr<SWTransaction>& transaction) {
    const auto request = transitionRequest();
    const auto context = request ? request->applicationContext() : nullptr;
    const auto app = KSApp();
    if (context && app && TKInterfaceOrientationIsValid(context->interfaceOrientation())) {
        const auto backlight = KSShellServices::current().backlightControllerIfExists();
        const double duration = backlight && backlight->screenIsOn() ? app->windowRotationDuration() : 0;
        app->noteInterfaceOrientationChangedDurationUpdateMirroredDisplaysForceLogMessage(
            context->interfaceOrientation(), duration, true, false,
            "KSRotateScenesWorkspaceTransaction ready to commit");
    }
    KSAppToAppWorkspaceTransaction::synchronizedTransactionReadyToCommit(transaction);
}
