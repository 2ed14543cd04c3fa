#pragma once

#include "workspace/KSViewControllerTransitioning.h"

#include "foundation/Object.h"

#include <memory>

// An interactor that hands its progress straight to the transition context,
// which passes it on to the animator: it keeps the context it is started
// with (weakly: the context holds its interactor) and does nothing else.
// Completion speed 1 and curve 0 until set; restartable.
class KSPercentPassthroughInteractiveTransition : public Object,
                                                  public KSViewControllerInteractiveTransitioning {
public:
    void startInteractiveTransition(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context) override {
        _transitionContext = context;
    }
    const std::weak_ptr<TKViewControllerContextTransitioning>& transitionContext() const {
        return _transitionContext;
    }
    void updateTransition(double percentComplete);
    void finishInteractiveTransition();
    void cancelTransition();

    std::optional<double> completionSpeed() const override { return _completionSpeed; }
    void setCompletionSpeed(double speed) { _completionSpeed = speed; }
    std::optional<std::int64_t> completionCurve() const override { return _completionCurve; }
    void setCompletionCurve(std::int64_t curve) { _completionCurve = curve; }
    std::optional<bool> supportsRestarting() const override { return true; }

private:
    std::weak_ptr<TKViewControllerContextTransitioning> _transitionContext;
    double _completionSpeed = 1;
    std::int64_t _completionCurve = 0;
};
