#pragma once

#include "workspace/KSViewControllerTransitioning.h"

#include <memory>

class KSUIAnimationController;

// The animator of an animation controller's transition context: it runs the
// controller's animation. It cannot reverse, so such a transition is neither
// cancellable nor restartable.
class KSUIAnimationControllerAnimator : public virtual KSViewControllerAnimatedTransitioning {
public:
    explicit KSUIAnimationControllerAnimator(const std::shared_ptr<KSUIAnimationController>& animationController);

    std::shared_ptr<KSUIAnimationController> animationController() const { return _animationController.lock(); }

    // The controller's animation settings' duration (0 without settings).
    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    std::shared_ptr<SWUIAnimationFactory>
    transitionAnimationFactory(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;

private:
    std::weak_ptr<KSUIAnimationController> _animationController;
};
