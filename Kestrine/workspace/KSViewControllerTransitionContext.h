#pragma once

#include "workspace/KSViewControllerTransitionContextDelegate.h"
#include "workspace/KSViewControllerTransitioning.h"

#include "foundation/Object.h"
#include "graphics/AffineTransform.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class SWUIAnimationFactory;
class TKView;
class TKViewController;
class WKDisplayLayoutTransition;

// One view-controller transition of the shell: the context handed to its
// animator and interactor, and the coordinator of everyone animating along.
// A transition may be cancelled (reversed) while in flight and restarted, its
// phases may alternate between interactive and animated, and continuations
// hold it open until they report back. Every transition is bracketed by a
// display-layout transition of the scene host.
//
// Misuse (a wrong pairing of animator and interactor, driving a context that
// is not in flight, reversing twice, a completion that contradicts the state)
// is a programming error. Main thread only; every callback runs synchronously
// from the driving call.
class KSViewControllerTransitionContext : public Object,
                                          public KSViewControllerContextTransitioning,
                                          public TKViewControllerTransitionCoordinator {
public:
    using Block = TKViewControllerTransitionCoordinator::Block;
    // Called with the context and the block to call once its work is done.
    using Continuation = std::function<void(const std::shared_ptr<KSViewControllerTransitionContext>& context,
                                            std::function<void()> completion)>;

    KSViewControllerTransitionContext();
    ~KSViewControllerTransitionContext() override;

    // --- Set-up
    const std::shared_ptr<KSViewControllerAnimatedTransitioning>& animator() const { return _animator; }
    // Only before the start.
    void setAnimator(std::shared_ptr<KSViewControllerAnimatedTransitioning> animator);
    const std::shared_ptr<KSViewControllerInteractiveTransitioning>& interactor() const {
        return _interactor;
    }
    // Before the start, or while the transition is cancelled.
    void setInteractor(std::shared_ptr<KSViewControllerInteractiveTransitioning> interactor);
    // The context holds the controllers it names, but for the one that runs
    // the transition and holds the context: that one it only refers to.
    void setViewControllerForKey(std::shared_ptr<TKViewController> viewController, std::string_view key);
    void setRunningViewControllerForKey(const std::shared_ptr<TKViewController>& viewController,
                                        std::string_view key);
    void setViewForKey(std::shared_ptr<TKView> view, std::string_view key);
    void setInitialFrameForViewController(const Rect& frame,
                                          const std::shared_ptr<TKViewController>& viewController);
    void setFinalFrameForViewController(const Rect& frame,
                                        const std::shared_ptr<TKViewController>& viewController);
    std::shared_ptr<KSViewControllerTransitionContextDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<KSViewControllerTransitionContextDelegate> delegate) {
        _delegate = std::move(delegate);
    }
    // Held weakly: the container keeps its transition while it runs.
    void setContainerView(const std::shared_ptr<TKView>& containerView) { _containerView = containerView; }
    bool wantsAnimation() const { return _wantsAnimation; }
    void setWantsAnimation(bool wantsAnimation) { _wantsAnimation = wantsAnimation; }
    std::int64_t presentationStyle() const { return _presentationStyle; }
    void setPresentationStyle(std::int64_t style) { _presentationStyle = style; }
    const AffineTransform& targetTransform() const { return _targetTransform; }
    void setTargetTransform(const AffineTransform& transform) { _targetTransform = transform; }

    // --- The toolkit's context
    std::shared_ptr<TKView> containerView() const override { return _containerView.lock(); }
    std::shared_ptr<TKViewController> viewControllerForKey(std::string_view key) const override;
    std::shared_ptr<TKView> viewForKey(std::string_view key) const override;
    Rect
    initialFrameForViewController(const std::shared_ptr<TKViewController>& viewController) const override;
    Rect finalFrameForViewController(const std::shared_ptr<TKViewController>& viewController) const override;
    bool isAnimated() const override;
    bool isInteractive() const override { return _interactor != nullptr; }
    bool isInterruptible() const { return isInteractive(); }
    bool transitionWasCancelled() const override { return _transitionIsCancelled; }
    void updateInteractiveTransition(double percentComplete) override;
    void finishInteractiveTransition() override;
    void cancelInteractiveTransition() override;
    void pauseInteractiveTransition() {}
    // Ends the current phase: true exactly when the transition is not cancelled.
    void completeTransition(bool didComplete) override;

    // --- The shell's context
    bool isTransitioning() const override { return _transitionStarted && !_transitionFinished; }
    void startTransition();
    bool supportsCancelling() const override;
    bool supportsRestarting() const override;
    void cancelTransition() override;
    void restartTransition() override;
    bool transitionWasRestarted() const override {
        return !_transitionIsCancelled && _transitionWasEverCancelled;
    }
    bool initiallyInteractive() const override { return _transitionBeganInteractively; }
    bool wasPreviousPhaseInteractive() const override { return _transitionWasInteractive; }
    double percentComplete() const override { return _transitionPercentComplete; }
    double completionVelocity() const;
    std::int64_t completionCurve() const;
    const std::shared_ptr<SWUIAnimationFactory>& transitionAnimationFactory() const {
        return _transitionAnimationFactory;
    }
    std::uint64_t transitionAnimationOptions() const { return _transitionAnimationOptions; }

    // --- The coordinator
    bool isCancelled() const override { return _transitionIsCancelled; }
    TimeInterval transitionDuration() const override;
    bool animateAlongsideTransitionCompletion(Block animation, Block completion) override;
    bool animateAlongsideTransitionInViewAnimationCompletion(const std::shared_ptr<TKView>& view,
                                                             Block animation, Block completion);
    void notifyWhenInteractionEndsUsingBlock(Block block);
    void notifyWhenInteractionChangesUsingBlock(const Block&) {}
    void addTransitionContinuation(Continuation continuation);
    bool requiresCancellableAnimations() const;
    bool requiresInteractiveAnimations() const { return _transitionBeganInteractively; }
    bool requiresRestartableAnimations() const;

    std::string description() const override;

private:
    std::shared_ptr<KSViewControllerReversibleAnimatedTransitioning> _reversibleAnimator() const;
    std::shared_ptr<KSViewControllerInteractiveAnimatedTransitioning> _interactiveAnimator() const;
    bool _animatorIsRestartable() const;
    bool _interactorIsRestartable() const;
    void _updateFactoryAndOptions();
    void _runAlongsideAnimationsInFactory();
    void _runAlongsideAnimationsDirectly();
    void _runAlongsideAnimations();
    void _runInteractionEndedHandlers();
    void _assertInFlight(const char* reason) const;
    template <class Call> void _tellDelegate(Call call);
    void _finishIfAllowed();
    void _completeTransition();

    std::int64_t _presentationStyle = -1;
    AffineTransform _targetTransform;
    struct NamedViewController {
        std::shared_ptr<TKViewController> held;
        std::weak_ptr<TKViewController> referred;
    };
    std::map<std::string, NamedViewController, std::less<>> _viewControllersByKey;
    std::map<std::string, std::shared_ptr<TKView>, std::less<>> _viewsByKey;
    std::map<const TKViewController*, Rect> _initialFramesByViewController;
    std::map<const TKViewController*, Rect> _finalFramesByViewController;
    bool _transitionStarted = false;
    bool _animationFinished = false;
    bool _transitionFinished = false;
    bool _transitionIsCancelled = false;
    bool _transitionWasEverCancelled = false;
    bool _transitionBeganInteractively = false;
    bool _transitionWasInteractive = false;
    bool _wantsAnimation = true;
    bool _transitionDidBeginCalled = false;
    double _transitionPercentComplete = 0;
    std::uint64_t _transitionAnimationOptions = 0;
    std::shared_ptr<SWUIAnimationFactory> _transitionAnimationFactory;
    std::shared_ptr<KSViewControllerAnimatedTransitioning> _animator;
    std::shared_ptr<KSViewControllerInteractiveTransitioning> _interactor;
    std::vector<Block> _alongsideAnimations;
    std::vector<Block> _alongsideCompletions;
    std::vector<Block> _alongsideInteractionEndedHandlers;
    std::vector<std::shared_ptr<TKView>> _alongsideAnimationViews;
    std::vector<Continuation> _transitionContinuations;
    std::uint64_t _outstandingClientCompletionCount = 0;
    std::shared_ptr<WKDisplayLayoutTransition> _layoutTransition;
    std::weak_ptr<KSViewControllerTransitionContextDelegate> _delegate;
    std::weak_ptr<TKView> _containerView;
};
