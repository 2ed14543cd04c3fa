#include "animations/KSUIAnimationControllerSteppedAnimator.h"

#include "animations/KSAnimationStepper.h"
#include "animations/KSUIAnimationController.h"

KSUIAnimationControllerSteppedAnimator::KSUIAnimationControllerSteppedAnimator(
    const std::shared_ptr<KSUIAnimationController>& animationController, std::shared_ptr<KSAnimationStepper> stepper)
    : KSUIAnimationControllerAnimator(animationController), _stepper(std::move(stepper)) {}

void KSUIAnimationControllerSteppedAnimator::updateTransitionWithPercentComplete(
    const std::shared_ptr<TKViewControllerContextTransitioning>&, double percentComplete) {
    _stepper->setStepPercentage(percentComplete);
}

void KSUIAnimationControllerSteppedAnimator::finishInteractiveTransitionWithCompletionSpeedCompletionCurve(
    const std::shared_ptr<TKViewControllerContextTransitioning>&, double, std::int64_t) {
    const auto controller = animationController();
    if (controller) {
        controller->_addAuditHistoryItem("finishSteppingForwardToEnd");
    }
    std::weak_ptr<KSUIAnimationController> weakController = controller;
    _stepper->finishSteppingForwardToEndWithCompletion([weakController](bool finished) {
        if (const auto controller = weakController.lock()) {
            if (!finished) {
                controller->_addAuditHistoryItem("finishSteppingForwardToEnd didn't complete!");
            }
            controller->_noteAnimationDidFinish();
        }
    });
}

void KSUIAnimationControllerSteppedAnimator::cancelTransitionWithCompletionSpeedCompletionCurve(
    const std::shared_ptr<TKViewControllerContextTransitioning>&, double, std::int64_t) {
    const auto controller = animationController();
    if (controller) {
        controller->_addAuditHistoryItem("finishSteppingBackwardToStart");
    }
    std::weak_ptr<KSUIAnimationController> weakController = controller;
    _stepper->finishSteppingBackwardToStartWithCompletion([weakController](bool finished) {
        if (const auto controller = weakController.lock()) {
            if (!finished) {
                controller->_addAuditHistoryItem("finishSteppingBackwardToStart didn't complete!");
            }
            controller->_noteAnimationDidFail();
        }
    });
}

double KSUIAnimationControllerSteppedAnimator::percentComplete() const { return _stepper->stepPercentage(); }
