#pragma once

#include "foundation/Object.h"
#include "toolkit/TKViewControllerTransitioning.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// The toolkit's transition context: a record of one transition filled in by
// whoever starts it (the presenting view controller, a container, a subclass
// with transitions of its own), handed to the animation controller, and ended
// by it with completeTransition. Completing runs the completion handler and
// then tells the animation controller animationEnded, each once, and lets go
// of both; a second completeTransition is refused with a log line.
//
// The context holds its container view and view controllers weakly: the
// presenting controller holds the context of its transition in flight, so
// that a transition that never ends (its window gone first) keeps nothing.
//
// Main-thread only.
class TKViewControllerTransitionContext : public Object, public TKViewControllerContextTransitioning {
public:
    // Animated, not interactive, with nothing set.
    TKViewControllerTransitionContext();

    std::shared_ptr<TKView> containerView() const override { return _containerView.lock(); }
    std::shared_ptr<TKViewController> viewControllerForKey(std::string_view key) const override;
    std::shared_ptr<TKView> viewForKey(std::string_view key) const override;
    Rect
    initialFrameForViewController(const std::shared_ptr<TKViewController>& viewController) const override;
    Rect finalFrameForViewController(const std::shared_ptr<TKViewController>& viewController) const override;
    bool isAnimated() const override { return _animated; }
    bool isInteractive() const override { return _interactive; }
    bool transitionWasCancelled() const override { return _cancelled; }

    // While interactive: records the fraction (clamped to 0...1). Refused with a
    // log line otherwise, like finish and cancel.
    void updateInteractiveTransition(double percentComplete) override;
    // The transition stops being interactive; cancel also marks it cancelled.
    void finishInteractiveTransition() override;
    void cancelInteractiveTransition() override;
    void completeTransition(bool didComplete) override;

    double percentComplete() const { return _percentComplete; }
    bool isCompleted() const { return _completed; }

    // --- Setting up, before the animation controller gets the context.
    void setContainerView(std::shared_ptr<TKView> containerView) {
        _containerView = std::move(containerView);
    }
    void setViewControllerForKey(std::shared_ptr<TKViewController> viewController, std::string_view key);
    void setViewForKey(std::shared_ptr<TKView> view, std::string_view key);
    void setInitialFrameForViewController(const Rect& frame,
                                          const std::shared_ptr<TKViewController>& viewController);
    void setFinalFrameForViewController(const Rect& frame,
                                        const std::shared_ptr<TKViewController>& viewController);
    void setAnimated(bool animated) { _animated = animated; }
    void setInteractive(bool interactive) { _interactive = interactive; }
    // Told animationEnded when the transition completes, and then let go.
    std::shared_ptr<TKViewControllerAnimatedTransitioning> animator() const { return _animator; }
    void setAnimator(std::shared_ptr<TKViewControllerAnimatedTransitioning> animator) {
        _animator = std::move(animator);
    }
    // Runs first when the transition completes, with completeTransition's argument.
    void setCompletionHandler(std::function<void(bool didComplete)> handler) {
        _completionHandler = std::move(handler);
    }

private:
    bool _refuseUnlessInteractive(std::string_view operation) const;

    std::weak_ptr<TKView> _containerView;
    std::map<std::string, std::weak_ptr<TKViewController>, std::less<>> _viewControllers;
    std::map<std::string, std::shared_ptr<TKView>, std::less<>> _views;
    std::map<const TKViewController*, Rect> _initialFrames;
    std::map<const TKViewController*, Rect> _finalFrames;
    bool _animated = true;
    bool _interactive = false;
    bool _cancelled = false;
    bool _completed = false;
    double _percentComplete = 0;
    std::shared_ptr<TKViewControllerAnimatedTransitioning> _animator;
    std::function<void(bool)> _completionHandler;
};
