/*
 * Dismisses all overlays through an animation controller that is made, observed and added as a
 * child before the inherited `_begin` runs.
 */
#include "workspace/KSRotateHomeScreenWorkspaceTransaction.h"

#include "animations/KSDismissOverlaysAnimationController.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"

KSRotateHomeScreenWorkspaceTransaction::KSRotateHomeScreenWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSMainWorkspaceTransaction(std::move(request)) {}

void KSRotateHomeScreenWorkspaceTransaction::_begin() {
    _animationController =
        std::make_shared<KSDismissOverlaysAnimationController>(transitionRequest(), kKSOverlayDismissAll);
    // `sharedFromThis` needs a shared owner, which does not exist yet during construction, so the
    // observer is registered here.
    _animationController->addObserver(
        std::static_pointer_cast<KSUIAnimationControllerObserver>(sharedFromThis<KSRotateHomeScreenWorkspaceTransaction>()));
    addChildTransaction(_animationController);
    KSMainWorkspaceTransaction::_begin();
}
