#pragma once

#include "search/KSSearchEtceteraIsolatedViewControllerAnimatedTransitioning.h"

#include "foundation/Object.h"

#include <memory>

class KSSearchEtceteraLayoutView;
class KSViewControllerTransitionContext;
class TKView;

// The notification centre's change into or out of search for a partial
// pull-down: a plain 0.4-second cross-fade, no blur and no motion; the
// layout view ends in the destination mode, even when cancelled. Main thread only.
class KSSearchEtceteraPartialPulldownTransitionAnimator final
    : public Object,
      public KSSearchEtceteraIsolatedViewControllerAnimatedTransitioning {
public:
    static constexpr TimeInterval kTransitionDuration = 0.4;

    KSSearchEtceteraViewControllerModes destinationMode() const override { return _destinationMode; }
    void setDestinationMode(KSSearchEtceteraViewControllerModes mode) override { _destinationMode = mode; }
    KSSearchEtceteraStyle transitionStyle() const override { return _transitionStyle; }
    void setTransitionStyle(KSSearchEtceteraStyle style) override { _transitionStyle = style; }
    std::uint64_t operation() const { return _operation; }

    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {
        return kTransitionDuration;
    }
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    void animationEnded(bool) override;
    // Nothing is driven by progress.
    void updateTransitionWithPercentComplete(const std::shared_ptr<TKViewControllerContextTransitioning>&,
                                             double) override {}
    void cancelTransitionWithCompletionSpeedCompletionCurve(const std::shared_ptr<TKViewControllerContextTransitioning>&,
                                                            double, std::int64_t) override {}
    void finishInteractiveTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>&, double, std::int64_t) override {}
    double percentComplete() const override { return 0; }

private:
    void _prepare(const KSViewControllerTransitionContext& context);
    void _cleanupAfterAnimating();

    KSSearchEtceteraViewControllerModes _destinationMode = KSSearchEtceteraViewControllerModeNone;
    KSSearchEtceteraStyle _transitionStyle = KSSearchEtceteraStyleNone;
    // Held weakly: the context holds its animator.
    std::weak_ptr<KSViewControllerTransitionContext> _transitionContext;
    std::shared_ptr<KSSearchEtceteraLayoutView> _layoutView;
    std::shared_ptr<TKView> _outgoingView;
    std::shared_ptr<TKView> _incomingView;
    std::uint64_t _operation = 0;
};
