/*
 * Runs a custom transition between the two halves of adding or removing a child controller. Both
 * entry points do the opening half, then hand the closing half to runTransition, which wraps it to
 * run once and passes it to the block, or runs it at once when the block is empty. The change
 * stays open until that completion is called.
 */
#include "sillwork/SWChildViewControllers.h"

#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"

#include "dispatch/DispatchQueue.h"

#include <utility>

namespace {

bool forwardsAppearanceByHand(const TKViewController& parent) {
    const TKViewControllerAppearState state = parent.appearState();
    return !parent.shouldAutomaticallyForwardAppearanceMethods() &&
           (state == TKViewControllerAppearState::Appearing ||
            state == TKViewControllerAppearState::Appeared);
}

// Runs `finish` on the first call only.
std::function<void()> once(std::function<void()> finish) {
    // Copies of the returned function share this one slot, so a second call through another copy
    // finds it empty. It is emptied before `finish` runs, so a nested call does nothing either.
    auto pending = std::make_shared<std::function<void()>>(std::move(finish));
    return [pending] {
        if (*pending) {
            std::exchange(*pending, {})();
        }
    };
}

// Runs the transition with a completion made of `finish`; answers whether the block ran.
bool runTransition(const SWChildViewControllerTransitionBlock& transition, std::function<void()> finish) {
    std::function<void()> completion = once(std::move(finish));
    if (!transition) {
        completion();
        return false;
    }
    transition(completion);
    return true;
}

} // namespace

bool sw_addChildViewControllerAnimatedTransitionBlock(
    const std::shared_ptr<TKViewController>& parent, const std::shared_ptr<TKViewController>& child,
    bool animated, const SWChildViewControllerTransitionBlock& transition) {
    KS_ASSERT_MAIN_THREAD();
    if (!child) {
        return false;
    }
    parent->addChildViewController(child);
    // Decided once and captured, so that a begin gets its matching end even if the parent's
    // appearance state changes during the animation.
    const bool byHand = forwardsAppearanceByHand(*parent);
    if (byHand) {
        child->beginAppearanceTransitionAnimated(true, animated);
    }
    return runTransition(transition, [parent, child, byHand] {
        if (byHand) {
            child->endAppearanceTransition();
        }
        child->didMoveToParentViewController(parent);
    });
}

bool sw_removeChildViewControllerAnimatedTransitionBlock(
    const std::shared_ptr<TKViewController>& parent, const std::shared_ptr<TKViewController>& child,
    bool animated, const SWChildViewControllerTransitionBlock& transition) {
    KS_ASSERT_MAIN_THREAD();
    if (!child || child->parentViewController() != parent) {
        return false;
    }
    child->willMoveToParentViewController(nullptr);
    const bool byHand = forwardsAppearanceByHand(*parent);
    if (byHand) {
        child->beginAppearanceTransitionAnimated(false, animated);
    }
    return runTransition(transition, [child, byHand] {
        // The view goes first, then the appearance transition ends, and the child leaves its
        // parent last. A child without a view skips the first step.
        if (const std::shared_ptr<TKView> view = child->viewIfLoaded()) {
            view->removeFromSuperview();
        }
        if (byHand) {
            child->endAppearanceTransition();
        }
        child->removeFromParentViewController();
    });
}
