#pragma once

#include "workspace/KSViewControllerTransitioning.h"

#include "foundation/Object.h"

#include <memory>

class KSFramewiseInteractiveTransitionAnimator;

// Lays out every frame of a framewise transition from its percentage.
class KSFramewiseInteractiveTransitionAnimatorDelegate {
public:
    virtual ~KSFramewiseInteractiveTransitionAnimatorDelegate() = default;

    virtual void transitionContextUpdateTransitionProgress(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double percentComplete) = 0;
};

// An animator that animates nothing itself: it keeps the latest percentage
// and has its delegate lay the frame out for it. Finishing or cancelling
// completes the transition at once, the views left where the last percentage
// put them. Restartable.
class KSFramewiseInteractiveTransitionAnimator final : public Object,
                                                       public KSViewControllerInteractiveAnimatedTransitioning {
public:
    static constexpr TimeInterval kTransitionDuration = 0.3;

    KSFramewiseInteractiveTransitionAnimator(bool presenting,
                                             std::weak_ptr<KSFramewiseInteractiveTransitionAnimatorDelegate> delegate)
        : _presenting(presenting), _delegate(std::move(delegate)) {}

    bool isPresenting() const { return _presenting; }
    void setPresenting(bool presenting) { _presenting = presenting; }
    std::shared_ptr<KSFramewiseInteractiveTransitionAnimatorDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<KSFramewiseInteractiveTransitionAnimatorDelegate> delegate) {
        _delegate = std::move(delegate);
    }
    // The percentage while presenting, its complement while dismissing.
    double percentVisible() const { return _presenting ? _percentComplete : 1 - _percentComplete; }

    // --- KSViewControllerInteractiveAnimatedTransitioning
    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {
        return kTransitionDuration;
    }
    // Without animation the transition completes here; with it, progress
    // arrives only through updates.
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    void updateTransitionWithPercentComplete(const std::shared_ptr<TKViewControllerContextTransitioning>& context,
                                             double percentComplete) override;
    void finishInteractiveTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double, std::int64_t) override {
        _complete(context);
    }
    void cancelTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double, std::int64_t) override {
        _complete(context);
    }
    double percentComplete() const override { return _percentComplete; }
    std::optional<bool> supportsRestarting() const override { return true; }

private:
    static void _complete(const std::shared_ptr<TKViewControllerContextTransitioning>& context);

    double _percentComplete = 0;
    bool _presenting;
    std::weak_ptr<KSFramewiseInteractiveTransitionAnimatorDelegate> _delegate;
};
