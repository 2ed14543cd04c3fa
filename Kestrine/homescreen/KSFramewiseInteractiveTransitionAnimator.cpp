/*
 * Hands each percentage to the delegate, which lays out the frame. An unanimated transition
 * completes as soon as it is asked to animate; an animated one waits to be finished or cancelled,
 * and the context itself then says which it was.
 */
#include "homescreen/KSFramewiseInteractiveTransitionAnimator.h"

void KSFramewiseInteractiveTransitionAnimator::_complete(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context) {
    if (context) {
        context->completeTransition(!context->transitionWasCancelled());
    }
}

void KSFramewiseInteractiveTransitionAnimator::animateTransition(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context) {
    if (context && !context->isAnimated()) {
        _complete(context);
    }
}

void KSFramewiseInteractiveTransitionAnimator::updateTransitionWithPercentComplete(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context, double percentComplete) {
    // Stored before the delegate is called, so that a delegate reading percentVisible() while it
    // lays out gets the new value: 0.3 reads as 0.3 when presenting and 0.7 when dismissing.
    _percentComplete = percentComplete;
    if (const auto delegate = _delegate.lock()) {
        delegate->transitionContextUpdateTransitionProgress(context, percentComplete);
    }
}
