#pragma once

#include "foundation/Date.h"
#include "graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string_view>

class TKView;
class TKViewController;

// The keys of the two controllers and their views in a transition context:
// "from" is the controller on screen when the transition starts, "to" the one
// on screen when it ends.
inline constexpr std::string_view TKTransitionContextFromViewControllerKey =
    "TKTransitionContextFromViewControllerKey";
inline constexpr std::string_view TKTransitionContextToViewControllerKey =
    "TKTransitionContextToViewControllerKey";
inline constexpr std::string_view TKTransitionContextFromViewKey = "TKTransitionContextFromViewKey";
inline constexpr std::string_view TKTransitionContextToViewKey = "TKTransitionContextToViewKey";

// What an animation controller is handed for one transition between view
// controllers: where to put the views, which controllers take part, the frames
// they start and end with, and the call that ends the transition.
// TKViewControllerTransitionContext is the toolkit's implementation.
class TKViewControllerContextTransitioning {
public:
    virtual ~TKViewControllerContextTransitioning() = default;

    // The view the transition's views are animated in.
    virtual std::shared_ptr<TKView> containerView() const = 0;
    // nullptr for an unknown key.
    virtual std::shared_ptr<TKViewController> viewControllerForKey(std::string_view key) const = 0;
    virtual std::shared_ptr<TKView> viewForKey(std::string_view key) const = 0;
    // In the container's coordinates; the empty rect where the frame is not known
    // (the arriving controller's start, the leaving controller's end).
    virtual Rect
    initialFrameForViewController(const std::shared_ptr<TKViewController>& viewController) const = 0;
    virtual Rect
    finalFrameForViewController(const std::shared_ptr<TKViewController>& viewController) const = 0;

    virtual bool isAnimated() const = 0;
    // Whether a gesture drives the transition now.
    virtual bool isInteractive() const = 0;
    virtual bool transitionWasCancelled() const = 0;

    // For the driver of an interactive transition: the fraction done (0 to 1),
    // then finish (the transition goes on to its end) or cancel (it goes back).
    // The animation controller still ends the transition with completeTransition.
    virtual void updateInteractiveTransition(double percentComplete) = 0;
    virtual void finishInteractiveTransition() = 0;
    virtual void cancelInteractiveTransition() = 0;

    // Called by the animation controller once its animations are over, with
    // NO when the transition went back (normally !transitionWasCancelled()).
    virtual void completeTransition(bool didComplete) = 0;
};

// An object that animates one transition between view controllers.
class TKViewControllerAnimatedTransitioning {
public:
    virtual ~TKViewControllerAnimatedTransitioning() = default;

    // Seconds; `transitionContext` may be nullptr (a caller asking ahead of any transition).
    virtual TimeInterval
    transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>& transitionContext) = 0;
    // Places the views and animates them; must end with the context's completeTransition.
    virtual void
    animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& transitionContext) = 0;
    // After the transition has ended, once, with whether it completed.
    virtual void animationEnded(bool transitionCompleted) { (void)transitionCompleted; }
};

// Hands out the animation controllers of a presented view controller's
// presentation and dismissal. nullptr means the toolkit's own transition.
class TKViewControllerTransitioningDelegate {
public:
    virtual ~TKViewControllerTransitioningDelegate() = default;

    virtual std::shared_ptr<TKViewControllerAnimatedTransitioning>
    animationControllerForPresentedControllerPresentingControllerSourceController(
        const std::shared_ptr<TKViewController>& presented,
        const std::shared_ptr<TKViewController>& presenting,
        const std::shared_ptr<TKViewController>& source) {
        (void)presented;
        (void)presenting;
        (void)source;
        return nullptr;
    }
    virtual std::shared_ptr<TKViewControllerAnimatedTransitioning>
    animationControllerForDismissedController(const std::shared_ptr<TKViewController>& dismissed) {
        (void)dismissed;
        return nullptr;
    }
};

// What a view controller is handed with a change of its view's size: work
// registered here runs alongside the change's animation and after it ends.
// Whoever drives the change (the window that turns, a container that resizes
// a child) implements it.
class TKViewControllerTransitionCoordinator {
public:
    using Block = std::function<void(const TKViewControllerTransitionCoordinator& context)>;

    virtual ~TKViewControllerTransitionCoordinator() = default;

    virtual bool isAnimated() const = 0;
    virtual TimeInterval transitionDuration() const = 0;
    virtual bool isCancelled() const = 0;
    // Either block may be empty. Answers whether the blocks were taken (NO once
    // the change has ended).
    virtual bool animateAlongsideTransitionCompletion(Block animation, Block completion) = 0;
};
