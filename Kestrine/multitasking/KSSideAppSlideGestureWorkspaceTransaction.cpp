/*
 * Ties the side application's slide gesture to the child transactions that bring that application
 * up or take it away, with milestones holding completion back. The beginning adds the gesture
 * milestone and opens a layout-state transition; the threshold, or a successful end, closes that
 * transition and starts the activation as a child. The end of the gesture then lets the child
 * finish. If the gesture was abandoned after the activation, a second milestone keeps this
 * transaction open until the child has completed and the removal has been added. _activatedSideApp
 * keeps the activation from starting twice.
 */
#include "multitasking/KSSideAppSlideGestureWorkspaceTransaction.h"

#include "base/KSShellServices.h"
#include "scenes/KSAppContainerViewController.h"
#include "scenes/KSAppView.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"
#include "workspace/KSAppToAppWorkspaceTransaction.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"

#include "foundation/InternalInconsistencyException.h"

#include <string>

KSSideAppSlideGestureWorkspaceTransaction::KSSideAppSlideGestureWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSSystemGestureWorkspaceTransaction(std::move(request)) {}

// Does nothing unless the layout controller is the main display's and its side element is an
// application container; any other side element is left as it is. The change to static content is
// given no animation factory, the change back to automatic gets the default one.
void KSSideAppSlideGestureWorkspaceTransaction::_setSideAppContainerDisplayMode(bool automatic) {
    const auto layout = std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(layoutController());
    const auto side = layout ? std::dynamic_pointer_cast<KSAppContainerViewController>(
                                   layout->sideLayoutElementController())
                             : nullptr;
    if (!side) {
        return;
    }
    if (automatic) {
        side->setDisplayModeOptionsWithAnimationFactoryCompletion(
            KSAppViewDisplayMode::Automatic, 0, KSAppView::defaultDisplayModeAnimationFactory(), nullptr);
    } else {
        side->setDisplayModeOptionsWithAnimationFactoryCompletion(KSAppViewDisplayMode::StaticContent, 0, nullptr,
                                                                  nullptr);
    }
}

void KSSideAppSlideGestureWorkspaceTransaction::_willBegin() {
    KSSystemGestureWorkspaceTransaction::_willBegin();
    // Before the observers hear of the beginning: the gesture's driver then
    // finds the side element's view in place, and may finish at once.
    _waitingForGestureToComplete = true;
    addMilestone(std::string(kGestureCompletedMilestone));
    // What is opened here is closed in one of two places: _activateSideApp ends it when the
    // activation starts, or _finishWithCompletionType ends it as failed when the gesture is
    // abandoned before that.
    if (const auto& layout = layoutController()) {
        layout->beginLayoutStateTransitionWithContext(transitionRequest()->applicationContext());
    }
    _setSideAppContainerDisplayMode(false);
}

void KSSideAppSlideGestureWorkspaceTransaction::notePassedSideAppActivationThreshold() {
    if (_activatedSideApp) {
        return;
    }
    // Set before the call, so that a second note arriving while the activation is being set up is
    // ignored.
    _activatedSideApp = true;
    _activateSideApp();
}

void KSSideAppSlideGestureWorkspaceTransaction::_activateSideApp() {
    const auto request = transitionRequest();
    if (const auto& layout = layoutController()) {
        layout->endLayoutStateTransitionForContext(request->applicationContext());
    }
    // Has to come before the transaction is made below, so that it is built from a request whose
    // animation is already off.
    request->modifyApplicationContext(
        [](KSWorkspaceApplicationTransitionContext& context) { context.setAnimationDisabled(true); });
    const auto workspace = request->workspace();
    _activateSideAppTransaction = workspace ? workspace->transactionForTransitionRequest(request) : nullptr;
    // _activatedSideApp stays set in this case, so the activation is not tried again for this
    // gesture.
    if (!_activateSideAppTransaction) {
        return;
    }
    _activateSideAppTransaction->addObserver(
        std::static_pointer_cast<SWTransactionObserver>(sharedFromThis<KSSideAppSlideGestureWorkspaceTransaction>()));
    // Holds the activation open until the gesture ends, when _finishWithCompletionType satisfies
    // the milestone. It goes on before the child is added, so that the child cannot run to
    // completion without it.
    _activateSideAppTransaction->addMilestone(std::string(kAnimationFinishedMilestone));
    addChildTransaction(_activateSideAppTransaction);
}

void KSSideAppSlideGestureWorkspaceTransaction::_finishWithCompletionType(std::int64_t completionType) {
    if (!_waitingForGestureToComplete) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: _waitingForGestureToComplete");
    }
    // Completion type 1 is success; every other value counts as an abandoned gesture.
    const bool succeeded = completionType == 1;
    // Nothing has been activated yet, so there is no child to wait for: the open layout transition
    // is ended as failed and the gesture milestone is released.
    if (!succeeded && !_activatedSideApp) {
        if (const auto& layout = layoutController()) {
            layout->endLayoutStateTransitionForFailedTransactionWithContext(transitionRequest()->applicationContext());
        }
        _waitingForGestureToComplete = false;
        removeMilestone(std::string(kGestureCompletedMilestone));
        return;
    }
    if (!succeeded) {
        // Must be in place before the child's milestone is satisfied below: the child may complete
        // within that call, and _childTransactionDidComplete removes the side application only if
        // it finds this milestone.
        addMilestone(std::string(kWaitingToCleanupMilestone));
        // The side application goes again once it is up: the white point is
        // put right after that, not by the activation.
        if (const auto appToApp =
                std::dynamic_pointer_cast<KSAppToAppWorkspaceTransaction>(_activateSideAppTransaction)) {
            appToApp->setPreventWhitePointAdaptationStrengthUpdateOnComplete(true);
            _updateWhitePointAdaptationStrengthOnComplete = true;
        }
    } else if (!_activatedSideApp) {
        _activatedSideApp = true;
        _activateSideApp();
    }
    if (_activateSideAppTransaction) {
        _activateSideAppTransaction->satisfyMilestone(std::string(kAnimationFinishedMilestone));
    }
    // The gesture's own milestone goes last, so this transaction still has something to wait for
    // while the child is dealt with. The flag is cleared first because removing the milestone may
    // complete the transaction at once.
    _waitingForGestureToComplete = false;
    removeMilestone(std::string(kGestureCompletedMilestone));
}

void KSSideAppSlideGestureWorkspaceTransaction::_childTransactionDidComplete(const std::shared_ptr<SWTransaction>& child) {
    KSSystemGestureWorkspaceTransaction::_childTransactionDidComplete(child);
    if (child == _activateSideAppTransaction && isWaitingForMilestone(std::string(kWaitingToCleanupMilestone))) {
        // The removal is added as a child before the milestone goes; in the opposite order the
        // transaction could complete between the two.
        _removeSideApp();
        removeMilestone(std::string(kWaitingToCleanupMilestone));
    }
}

void KSSideAppSlideGestureWorkspaceTransaction::_removeSideApp() {
    const auto workspace = transitionRequest()->workspace();
    // Without a workspace no child is added, and the caller still releases the cleanup milestone,
    // so completion is not held up.
    if (!workspace) {
        return;
    }
    const auto request = workspace->createRequestWithOptions(0);
    request->modifyApplicationContext([](KSWorkspaceApplicationTransitionContext& context) {
        context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceDeactivatingEntity>(), KSLayoutRole::Side);
        context.setAnimationDisabled(true);
    });
    addChildTransaction(std::make_shared<KSSceneLayoutWorkspaceTransaction>(request));
}

void KSSideAppSlideGestureWorkspaceTransaction::_didComplete() {
    // Takes back the static content set in _willBegin, however the gesture ended, before the base
    // class handles the completion.
    _setSideAppContainerDisplayMode(true);
    if (_updateWhitePointAdaptationStrengthOnComplete) {
        if (const auto whitePoint = KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController()) {
            whitePoint->updateWhitePointAdaptationStrength();
        }
    }
    KSSystemGestureWorkspaceTransaction::_didComplete();
}
