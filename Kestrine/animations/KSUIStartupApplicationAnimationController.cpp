/*
 * Supplies the pieces start-up animations share: a completion that ends the animation and a copy
 * of the destination layout built on demand. Subclasses ask for the copy while preparing, put it
 * into their own view tree, and hand the completion to whatever times their animation. The copy
 * stays in one field until clean-up, so repeated requests return the same view.
 */
#include "animations/KSUIStartupApplicationAnimationController.h"

#include "scenes/KSAppView.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

std::function<void(bool finished)> KSUIStartupApplicationAnimationController::_noteAnimationDidFinishBlock() {
    std::weak_ptr<KSUIStartupApplicationAnimationController> weakSelf =
        sharedFromThis<KSUIStartupApplicationAnimationController>();
    // The finished flag is dropped, so an interrupted animation ends the controller just as a
    // completed one does.
    return [weakSelf](bool) {
        if (const auto self = weakSelf.lock()) {
            self->_noteAnimationDidFinish();
        }
    };
}

const std::shared_ptr<KSSceneLayoutAnimationWrapperView>& KSUIStartupApplicationAnimationController::_makeLayoutWrapperView() {
    if (_layoutWrapperView || activatingApps().empty()) {
        return _layoutWrapperView;
    }
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto layoutController = sceneManager ? sceneManager->layoutController() : nullptr;
    const auto& context = transitionRequest()->applicationContext();
    const auto layoutState = context ? context->layoutState() : nullptr;
    // Leaving here keeps the field null, so a later call tries again instead of remembering the
    // failure.
    if (!layoutController || !layoutState || !layoutController->_isCurrentlyTransitioning()) {
        return _layoutWrapperView;
    }
    _layoutWrapperView =
        layoutController->animationWrapperViewForLayoutStateInterfaceOrientation(layoutState, layoutState->interfaceOrientation());
    if (_layoutWrapperView) {
        for (const auto& element : _layoutWrapperView->elementWrapperViews()) {
            element->appView()->setDisplayModeOptionsWithAnimationFactoryCompletion(KSAppViewDisplayMode::LiveContent, 0,
                                                                                    nullptr, nullptr);
        }
    }
    return _layoutWrapperView;
}

// The copy goes before the base class cleans up; the check covers animations that never made one.
void KSUIStartupApplicationAnimationController::_cleanupAnimation() {
    if (_layoutWrapperView) {
        _layoutWrapperView->removeFromSuperview();
        _layoutWrapperView->invalidate();
        _layoutWrapperView = nullptr;
    }
    KSUIMainScreenAnimationController::_cleanupAnimation();
}
