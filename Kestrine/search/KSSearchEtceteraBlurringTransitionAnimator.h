#pragma once

#include "search/KSSearchEtceteraIsolatedViewControllerAnimatedTransitioning.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>

class KSSearchBackdropView;
class KSSearchEtceteraLayoutView;
class KSViewControllerTransitionContext;
class TKBackdropViewSettings;
class TKView;

// Runs a change of the shared search controller into or out of search in its
// layout view: the leaving and entering content views cross-fade and move
// (the subclasses say how) over a blur that comes up behind search or goes
// away. The layout view's mode changes only at the end (destination on
// finish, the initial mode on cancel, forced), or at once when the transition
// is not animated. A newer run or cancel makes older completions inert.
// Main thread only.
class KSSearchEtceteraBlurringTransitionAnimator : public Object,
                                                   public KSSearchEtceteraIsolatedViewControllerAnimatedTransitioning {
public:
    static constexpr TimeInterval kTransitionDuration = 0.4;
    // Entering search, leaving it.
    enum Operation : std::uint64_t { OperationEnterSearch = 0, OperationLeaveSearch = 1 };

    KSSearchEtceteraViewControllerModes destinationMode() const override { return _destinationMode; }
    void setDestinationMode(KSSearchEtceteraViewControllerModes mode) override { _destinationMode = mode; }
    KSSearchEtceteraStyle transitionStyle() const override { return _transitionStyle; }
    void setTransitionStyle(KSSearchEtceteraStyle style) override { _transitionStyle = style; }
    double percentComplete() const override { return _percentComplete; }
    std::optional<bool> supportsRestarting() const override { return true; }

    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {
        return kTransitionDuration;
    }
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    void cancelTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double completionSpeed,
        std::int64_t completionCurve) override;
    void finishInteractiveTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double completionSpeed,
        std::int64_t completionCurve) override;
    void updateTransitionWithPercentComplete(const std::shared_ptr<TKViewControllerContextTransitioning>& context,
                                             double percentComplete) override;

    // For tests and subclasses.
    Operation operation() const { return _operation; }
    const std::shared_ptr<KSSearchBackdropView>& backdropView() const { return _backdropView; }
    const std::shared_ptr<TKView>& outgoingView() const { return _outgoingView; }
    const std::shared_ptr<TKView>& incomingView() const { return _incomingView; }
    const std::shared_ptr<TKView>& searchView() const { return _searchView; }
    const std::shared_ptr<TKView>& otherView() const { return _otherView; }

protected:
    virtual bool shouldMoveIntoSearch() const { return true; }
    virtual bool shouldMoveIntoSearchOnCancel() const { return false; }
    virtual void _animateInteractiveTransition(const std::shared_ptr<KSViewControllerTransitionContext>&) {
        _prepareToAnimate();
    }
    virtual void _cancelInteractiveTransition() {}
    virtual void _finishInteractiveTransition() {}
    virtual void _updateInteractiveTransition(double) {}
    // Sets up the incoming side (made transparent afterwards); the base does nothing more.
    virtual void _setUpIncomingView() {}
    virtual void _prepareToAnimate();
    virtual void _animateIntoSearch(bool intoSearch);
    virtual void _cleanupAfterAnimating(bool finished);

    std::shared_ptr<KSViewControllerTransitionContext> _context() const { return _transitionContext.lock(); }
    void _assertAnimated() const;
    void _completeTransition(bool didComplete);
    void _runAnimation(bool intoSearch, bool finished);

    KSSearchEtceteraViewControllerModes _destinationMode = KSSearchEtceteraViewControllerModeNone;
    KSSearchEtceteraStyle _transitionStyle = KSSearchEtceteraStyleNone;
    // Held weakly: the context holds its animator, and whoever runs the
    // transition holds the context until it ends.
    std::weak_ptr<KSViewControllerTransitionContext> _transitionContext;
    std::shared_ptr<KSSearchEtceteraLayoutView> _layoutView;
    KSSearchEtceteraViewControllerModes _initialMode = KSSearchEtceteraViewControllerModeNone;
    Operation _operation = OperationEnterSearch;
    std::shared_ptr<TKView> _outgoingView;
    std::shared_ptr<TKView> _incomingView;
    std::shared_ptr<TKView> _searchView;
    std::shared_ptr<TKView> _otherView;
    std::shared_ptr<KSSearchBackdropView> _backdropView;
    double _percentComplete = 0;
    std::uint64_t _transitionToken = 0;

private:
    friend class KSSearchEtceteraBlurringTransitionAnimatorTestApi;

    // Style decisions.
    bool _shouldUseBlurForStyle() const;
    bool _shouldUseDarkTintForStyle() const;
    std::uint64_t _searchBackdropLowQualityStyleForStyle() const;
    std::shared_ptr<TKBackdropViewSettings> _backdropViewSettingsForStyle() const;

protected:
    static bool _shouldAllowFullMotion();
};
