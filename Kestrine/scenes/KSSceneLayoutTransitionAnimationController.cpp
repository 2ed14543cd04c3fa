/*
 * Builds a tree of animation controllers around a caller's block for one layout transition. The
 * factory wraps the block in a block animation, adds a dismissal first when overlays are to go,
 * and then hangs the block animation under the controller or under the dismissal. The settings and
 * the window the controller reports come from that block animation and from the layout
 * controller's view.
 */
#include "scenes/KSSceneLayoutTransitionAnimationController.h"

#include "animations/KSDismissOverlaysAnimationController.h"
#include "animations/KSUIBlockAnimationController.h"
#include "scenes/KSSceneLayoutViewController.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

// Leaves _blockAnimation empty; the factory fills it in.
KSSceneLayoutTransitionAnimationController::KSSceneLayoutTransitionAnimationController(
    std::shared_ptr<KSWorkspaceTransitionRequest> request,
    std::shared_ptr<KSSceneLayoutViewController> layoutController)
    : KSUIWorkspaceAnimationController(std::move(request)), _layoutController(std::move(layoutController)) {}

std::shared_ptr<KSSceneLayoutTransitionAnimationController> KSSceneLayoutTransitionAnimationController::
    withTransitionContextProviderLayoutControllerAnimationSettingsSteppedAnimationBlock(
        std::shared_ptr<KSWorkspaceTransitionRequest> request,
        std::shared_ptr<KSSceneLayoutViewController> layoutController,
        std::shared_ptr<const SWAnimationSettings> settings, bool stepped, AnimationBlock animationBlock) {
    if (!animationBlock) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: animationBlock");
    }
    auto controller = std::make_shared<KSSceneLayoutTransitionAnimationController>(request, layoutController);
    // The block animation holds the layout controller weakly, so the lambda itself does not keep
    // it alive. The block is handed nullptr if the layout controller is gone by the time it runs.
    const std::weak_ptr<KSSceneLayoutViewController> weakLayout = layoutController;
    controller->_blockAnimation = std::make_shared<KSUIBlockAnimationController>(
        request, std::move(settings),
        [weakLayout, block = std::move(animationBlock)](const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
                                                        const std::shared_ptr<const SWAnimationSettings>& settings,
                                                        std::function<void(bool)> completion) {
            block(request, weakLayout.lock(), settings, std::move(completion));
        });
    std::shared_ptr<KSDismissOverlaysAnimationController> dismissal;
    // The dismissal is made only when something would be dismissed; a null dismissal below means
    // that there is none.
    if (KSDismissOverlaysAnimationController::willDismissOverlaysForDismissOptions(kKSOverlayDismissAll)) {
        dismissal = std::make_shared<KSDismissOverlaysAnimationController>(request, kKSOverlayDismissAll);
        controller->addCoordinatingChildTransactionWithSchedulingPolicy(dismissal, 0);
    }
    if (stepped) {
        // The settings were moved into the block animation above, so they are read back from it.
        // Controller and block animation are then stepped with the same ones.
        const auto stepSettings = controller->_blockAnimation->animationSettings();
        controller->enableSteppingWithAnimationSettings(stepSettings);
        controller->_blockAnimation->enableSteppingWithAnimationSettings(stepSettings);
        // When stepped, the block animation hangs directly under the controller even if there is a
        // dismissal, which is then its sibling and not its parent.
        controller->addSteppedCoordinatingChildAnimation(controller->_blockAnimation);
    } else if (dismissal) {
        // The layout animation becomes part of the dismissal's.
        dismissal->addCoordinatingChildTransactionWithSchedulingPolicy(controller->_blockAnimation, 1);
    } else {
        controller->addCoordinatingChildTransactionWithSchedulingPolicy(controller->_blockAnimation, 0);
    }
    return controller;
}

std::shared_ptr<const SWAnimationSettings> KSSceneLayoutTransitionAnimationController::animationSettings() const {
    // The check covers a controller whose block animation has not been set yet.
    return _blockAnimation ? _blockAnimation->animationSettings() : nullptr;
}

std::shared_ptr<TKWindow> KSSceneLayoutTransitionAnimationController::_getTransitionWindow() const {
    // Asking for the window must not load the view, so a layout controller without a loaded view
    // gives no window.
    const auto view = _layoutController ? _layoutController->viewIfLoaded() : nullptr;
    return view ? view->window() : nullptr;
}
