/*
 * Presents the switcher as a sequence of child transactions. The constructor hands the previous
 * layout to the switcher, _begin opens a layout transition and adds the animation, and the
 * observer callback closes that transition and adds the to-apps child. The switcher is held
 * weakly, so the steps that need it are skipped once it is gone.
 */
#include "switcher/KSSwitcherActivateNoninteractivelyTransaction.h"

#include "base/KSShellServices.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "switcher/KSUIPresentSwitcherAnimationController.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

KSSwitcherActivateNoninteractivelyTransaction::KSSwitcherActivateNoninteractivelyTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSMainWorkspaceTransaction(std::move(request)),
      _switcher(KSShellServices::current().switcher().mainSwitcherViewController()) {
    // Where the user came from is recorded before anything moves.
    const auto& context = transitionRequest()->applicationContext();
    // Null when there is no context or the previous state is of another type; the switcher is told
    // either way.
    const auto previous =
        context ? std::dynamic_pointer_cast<KSMainDisplayLayoutState>(context->previousLayoutState())
                : nullptr;
    if (const auto switcher = _switcher.lock()) {
        switcher->_setPreviousLayoutStateWithTopAlert(previous,
                                                      KSAlert::fromWorkspace(KSWorkspaceActiveAlert()));
    }
}

void KSSwitcherActivateNoninteractivelyTransaction::_begin() {
    const auto switcher = _switcher.lock();
    if (switcher) {
        // _willComplete releases the lock under the same reason, so the two must stay paired.
        switcher->setOrientationLockedForReason(true, kOrientationLockReason);
    }
    if (const auto& layout = layoutController()) {
        // The callback ends the transition with this same request's context.
        layout->beginLayoutStateTransitionWithContext(transitionRequest()->applicationContext());
    }
    if (switcher) {
        switcher->dismissPeekingIconQuickActions();
    }
    _setupAnimation();
    KSMainWorkspaceTransaction::_begin();
    _beginAnimation();
}

void KSSwitcherActivateNoninteractivelyTransaction::_setupAnimation() {
    _animationController =
        std::make_shared<KSUIPresentSwitcherAnimationController>(transitionRequest(), false);
    // Observing starts before _beginAnimation adds the controller as a child, so even an animation
    // that finishes at once is reported.
    _animationController->addObserver(std::static_pointer_cast<KSUIAnimationControllerObserver>(
        sharedFromThis<KSSwitcherActivateNoninteractivelyTransaction>()));
}

void KSSwitcherActivateNoninteractivelyTransaction::_beginAnimation() {
    // The milestone goes in before the child and is satisfied by the callback, which covers the
    // gap between the animation and the to-apps child.
    addMilestone(kAnimationFinishedMilestone);
    addChildTransaction(_animationController);
}

void KSSwitcherActivateNoninteractivelyTransaction::animationControllerDidFinishAnimation(
    const std::shared_ptr<KSUIAnimationController>&) {
    if (const auto& layout = layoutController()) {
        layout->endLayoutStateTransitionForContext(transitionRequest()->applicationContext());
    }
    // Added before the milestone is satisfied, so the scene changes are already part of this
    // transaction when that wait ends.
    addChildTransaction(std::make_shared<KSActivateSwitcherToAppsWorkspaceTransaction>(transitionRequest()));
    satisfyMilestone(kAnimationFinishedMilestone);
}

void KSSwitcherActivateNoninteractivelyTransaction::_willComplete() {
    if (const auto switcher = _switcher.lock()) {
        switcher->setOrientationLockedForReason(false, kOrientationLockReason);
    }
    KSMainWorkspaceTransaction::_willComplete();
}

KSActivateSwitcherToAppsWorkspaceTransaction::KSActivateSwitcherToAppsWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSToAppsWorkspaceTransaction(std::move(request)) {
    layoutTransaction()->setOptions(KSSceneLayoutWorkspaceTransaction::kOptionDoesNotWaitForSceneUpdates);
}

void KSActivateSwitcherToAppsWorkspaceTransaction::_begin() {
    // The applications are activated before the base class begins its own work.
    activateApplications();
    KSToAppsWorkspaceTransaction::_begin();
}
