/*
 * Runs a car transition away from an alert that stands in for an application. The constructor
 * finds the alert and may redirect the previous content's zoom; the animation factories then use
 * the alert as the starting side. Deactivation is tried after the commit and again when the
 * animation finishes, and goes ahead once no animation is still running. The animation and the
 * alert's deactivation are tied together by a milestone, so neither order of completion cuts the
 * other short.
 */
#include "car/KSCorvidImpersonatedAppToAppWorkspaceTransaction.h"

#include "animations/KSUIAnimationController.h"
#include "car/KSUICorvidDosidoAnimation.h"
#include "car/KSUICorvidDosidoNowPlayingAnimation.h"
#include "car/KSUICorvidZoomDownAppToHomeAnimation.h"

#include "alerts/KSAlert.h"
#include "applications/KSApplication.h"
#include "applications/KSDeactivationSettings.h"
#include "car/KSCorvidWorkspaceTransitionRequest.h"
#include "scenes/KSLayoutRole.h"
#include "alerts/KSAlertChangeTransaction.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "sillwork/SWSettingFlag.h"
#include "welkin/WKApplicationUpdateScenesTransaction.h"

KSCorvidImpersonatedAppToAppWorkspaceTransaction::KSCorvidImpersonatedAppToAppWorkspaceTransaction(
    std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request)
    : KSCorvidAppToAppWorkspaceTransaction(std::move(request)) {
    const auto& alertContext = transitionRequest()->alertContext();
    const auto& entity = alertContext ? alertContext->alertToDeactivate() : nullptr;
    // Stays null when the request has no alert to deactivate; the later deactivation attempts then
    // do nothing.
    _deactivatingAlert = entity ? KSAlert::fromWorkspace(entity->alert()) : nullptr;
    if (!_deactivatingAlert) {
        return;
    }
    _deactivatingAlert->setFlagForDeactivationSetting(SWSettingFlagNotSet,
                                                      kKSDeactivationSettingAlertAfterNextLaunch);
    const auto impersonated = _deactivatingAlert->_impersonatesApplicationWithBundleID();
    const auto& context = transitionRequest()->applicationContext();
    const auto previous = context ? context->previousEntityForLayoutRole(KSLayoutRole::Primary) : nullptr;
    const auto previousApplication = previous ? previous->workspaceApplication() : nullptr;
    // Left empty when the previous entity is not an application, which still counts as different
    // from the impersonated identifier below.
    const auto previousBundleIdentifier =
        previousApplication && previousApplication->application()
            ? std::optional(previousApplication->application()->bundleIdentifier())
            : std::nullopt;
    // If the alert impersonates "a" and the previous application is "b", the previous entity is
    // given "a" as its target icon. If both are "a", the setting is left alone.
    if (previous && impersonated && previousBundleIdentifier != impersonated) {
        // The car's previous content zooms down to the impersonated application's icon.
        previous->setObjectForDeactivationSetting(Value(*impersonated),
                                                  kKSDeactivationSettingAppToIconWithLeafIdentifier);
    }
}

void KSCorvidImpersonatedAppToAppWorkspaceTransaction::_doCommit() {
    KSCorvidAppToAppWorkspaceTransaction::_doCommit();
    // Covers the transition without an animation, where no finish callback would come to trigger
    // the deactivation.
    _deactivateAlertIfPossible();
}

std::shared_ptr<KSUIAnimationController>
KSCorvidImpersonatedAppToAppWorkspaceTransaction::_newAnimationFromAppToApp() {
    return KSUICorvidDosidoAnimation::fromAlertImpersonatorToAppCorvidScreenController(
        _deactivatingAlert, _toApplicationEntity(), corvidScreenController());
}

std::shared_ptr<KSUIAnimationController>
KSCorvidImpersonatedAppToAppWorkspaceTransaction::_newAnimationFromAppToNowPlaying() {
    return KSUICorvidDosidoNowPlayingAnimation::fromAlertImpersonatorToNowPlayingWithCorvidScreenController(
        _deactivatingAlert, corvidScreenController());
}

std::shared_ptr<KSUIAnimationController>
KSCorvidImpersonatedAppToAppWorkspaceTransaction::_newAnimationFromAppToLauncher() {
    const auto from = _fromApplicationEntity();
    // Without an application to zoom down there is no animation.
    return from ? std::make_shared<KSUICorvidZoomDownAppToHomeAnimation>(from, _deactivatingAlert,
                                                                         corvidScreenController())
                : nullptr;
}

void KSCorvidImpersonatedAppToAppWorkspaceTransaction::animationControllerDidFinishAnimation(
    const std::shared_ptr<KSUIAnimationController>& controller) {
    // Other controllers' callbacks pass through to the base without touching the alert.
    if (controller == _animation()) {
        _deactivateAlertIfPossible();
    }
    KSCorvidAppToAppWorkspaceTransaction::animationControllerDidFinishAnimation(controller);
}

// Safe to call repeatedly: the stored transaction marks the deactivation as started, so the commit
// and the animation callback cannot start it twice.
void KSCorvidImpersonatedAppToAppWorkspaceTransaction::_deactivateAlertIfPossible() {
    if (_deactivateAlertTransaction || !_deactivatingAlert || !corvidScreenAlertManager()) {
        return;
    }
    // With an animation, the alert goes only once it is over; the animation
    // is kept alive until the alert has gone.
    const auto animation = _animation();
    // Returning here leaves nothing stored, so the finish callback can try again.
    if (animation && !animation->isFinishedAnimating()) {
        return;
    }
    _deactivateAlertTransaction = KSAlertChangeTransaction::withAlertManagerFromAlertDeactivateAll(
        corvidScreenAlertManager(), _deactivatingAlert, true);
    // An animation can have finished its motion without being complete; only then can a further
    // milestone still hold it open.
    if (animation && !animation->isComplete()) {
        animation->addMilestone(kAnimationKeepAliveMilestone);
        // The block holds the animation weakly, so the deactivation transaction does not extend
        // its lifetime.
        const std::weak_ptr<KSUIAnimationController> weakAnimation = animation;
        // The result is ignored: the milestone is satisfied whether or not the deactivation
        // succeeded, otherwise a failure would leave the animation waiting.
        _deactivateAlertTransaction->setCompletionBlock([weakAnimation](bool) {
            if (const auto kept = weakAnimation.lock()) {
                kept->satisfyMilestone(kAnimationKeepAliveMilestone);
            }
        });
    }
    // Added last, so the completion block is in place before the child can run as part of this
    // transaction.
    addChildTransaction(_deactivateAlertTransaction);
}

void KSCorvidImpersonatedAppToAppWorkspaceTransaction::mainScreenApplicationUpdateScenesTransactionCompleted(
    const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction) {
    // The alert's deactivation is failed before the base handles the completed scene update.
    if (transaction && transaction->isFailed()) {
        _handleFailureToLaunch();
    }
    KSCorvidAppToAppWorkspaceTransaction::mainScreenApplicationUpdateScenesTransactionCompleted(transaction);
}

void KSCorvidImpersonatedAppToAppWorkspaceTransaction::_handleFailureToLaunch() {
    // A deactivation that has not started or is already complete is left as it is.
    if (_deactivateAlertTransaction && !_deactivateAlertTransaction->isComplete()) {
        _deactivateAlertTransaction->failWithReason("App failed to launch");
    }
}
