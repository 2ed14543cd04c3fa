#include "animations/KSUIAnimationControllerAnimator.h"

#include "animations/KSUIAnimationController.h"
#include "sillwork/SWUIAnimationFactory.h"

KSUIAnimationControllerAnimator::KSUIAnimationControllerAnimator(
    const std::shared_ptr<KSUIAnimationController>& animationController)
    : _animationController(animationController) {}

TimeInterval KSUIAnimationControllerAnimator::transitionDuration(
    const std::shared_ptr<TKViewControllerContextTransitioning>&) {
    const auto controller = animationController();
    const auto settings = controller ? controller->animationSettings() : nullptr;
    return settings ? settings->duration() : 0;
}

std::shared_ptr<SWUIAnimationFactory> KSUIAnimationControllerAnimator::transitionAnimationFactory(
    const std::shared_ptr<TKViewControllerContextTransitioning>&) {
    const auto controller = animationController();
    return controller ? SWUIAnimationFactory::factoryWithSettings(controller->animationSettings()) : nullptr;
}

void KSUIAnimationControllerAnimator::animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>&) {
    if (const auto controller = animationController()) {
        controller->startAnimation();
    }
}
