#pragma once

#include "workspace/KSViewControllerTransitioning.h"

#include "foundation/Object.h"

#include <memory>

class KSViewControllerTransitionContext;

// Drives an animator's interactive phase from a progress value. Finishing
// and cancelling go through the animator, so those two calls do nothing.
class KSSearchEtceteraPercentDrivenInteractiveTransition final : public Object,
                                                                  public KSViewControllerInteractiveTransitioning {
public:
    // Made only with an animator, held weakly.
    static std::shared_ptr<KSSearchEtceteraPercentDrivenInteractiveTransition> withAnimator(
        const std::shared_ptr<KSViewControllerAnimatedTransitioning>& animator);
    explicit KSSearchEtceteraPercentDrivenInteractiveTransition(
        const std::shared_ptr<KSViewControllerAnimatedTransitioning>& animator);

    std::shared_ptr<KSViewControllerAnimatedTransitioning> animator() const { return _animator.lock(); }
    void startInteractiveTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    // Clamped to 0...1.
    void updateTransition(double percentComplete);
    void finishInteractiveTransition() {}
    void cancelTransition() {}

    std::optional<double> completionSpeed() const override { return _completionSpeed; }
    void setCompletionSpeed(double speed) { _completionSpeed = speed; }
    std::optional<std::int64_t> completionCurve() const override { return _completionCurve; }
    void setCompletionCurve(std::int64_t curve) { _completionCurve = curve; }

private:
    std::weak_ptr<KSViewControllerAnimatedTransitioning> _animator;
    // Held weakly: the context holds its interactor.
    std::weak_ptr<TKViewControllerContextTransitioning> _transitionContext;
    double _completionSpeed = 1;
    std::int64_t _completionCurve = 0;
};
