/*
 * Links an animator to an interactive transition. Starting records the context and runs the
 * animator at once; later progress goes to the context, not to the animator. Both are held weakly,
 * so each call first checks that its target still exists.
 */
#include "search/KSSearchEtceteraPercentDrivenInteractiveTransition.h"

#include "foundation/InternalInconsistencyException.h"

#include <algorithm>

std::shared_ptr<KSSearchEtceteraPercentDrivenInteractiveTransition>
KSSearchEtceteraPercentDrivenInteractiveTransition::withAnimator(
    const std::shared_ptr<KSViewControllerAnimatedTransitioning>& animator) {
    return std::make_shared<KSSearchEtceteraPercentDrivenInteractiveTransition>(animator);
}

KSSearchEtceteraPercentDrivenInteractiveTransition::KSSearchEtceteraPercentDrivenInteractiveTransition(
    const std::shared_ptr<KSViewControllerAnimatedTransitioning>& animator)
    : _animator(animator) {
    KS_ASSERT(animator != nullptr, "use initWithAnimator:...");
}

void KSSearchEtceteraPercentDrivenInteractiveTransition::startInteractiveTransition(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context) {
    // Recorded before the animator runs, so that a progress update made from within
    // animateTransition already finds its context.
    _transitionContext = context;
    if (const auto animator = _animator.lock()) {
        animator->animateTransition(context);
    }
}

void KSSearchEtceteraPercentDrivenInteractiveTransition::updateTransition(double percentComplete) {
    if (const auto context = _transitionContext.lock()) {
        // A progress of 1.3 is passed on as 1 and -0.2 as 0. Before the start, or once the context
        // has gone, updates are dropped.
        context->updateInteractiveTransition(std::clamp(percentComplete, 0.0, 1.0));
    }
}
