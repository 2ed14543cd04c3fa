#pragma once

#include "animations/KSUIAnimationControllerAnimator.h"

class KSAnimationStepper;

// The animator of a stepped controller: percentages go to the stepper,
// finishing runs it to the end (the animation then finished) and cancelling
// runs it back to the start (the animation then failed, as cancelled). It
// does not answer supportsRestarting, so stepped transitions cannot restart.
class KSUIAnimationControllerSteppedAnimator : public KSUIAnimationControllerAnimator,
                                               public KSViewControllerInteractiveAnimatedTransitioning {
public:
    KSUIAnimationControllerSteppedAnimator(const std::shared_ptr<KSUIAnimationController>& animationController,
                                           std::shared_ptr<KSAnimationStepper> stepper);

    const std::shared_ptr<KSAnimationStepper>& stepper() const { return _stepper; }

    void updateTransitionWithPercentComplete(const std::shared_ptr<TKViewControllerContextTransitioning>& context,
                                             double percentComplete) override;
    void finishInteractiveTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double completionSpeed,
        std::int64_t completionCurve) override;
    void cancelTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double completionSpeed,
        std::int64_t completionCurve) override;
    double percentComplete() const override;

private:
    std::shared_ptr<KSAnimationStepper> _stepper;
};
