#include "homescreen/KSPercentPassthroughInteractiveTransition.h"

void KSPercentPassthroughInteractiveTransition::updateTransition(double percentComplete) {
    if (const auto context = _transitionContext.lock()) {
        context->updateInteractiveTransition(percentComplete);
    }
}

void KSPercentPassthroughInteractiveTransition::finishInteractiveTransition() {
    if (const auto context = _transitionContext.lock()) {
        context->finishInteractiveTransition();
    }
}

void KSPercentPassthroughInteractiveTransition::cancelTransition() {
    // The shell context's own cancel: it also turns back a transition whose
    // interactive phase has already ended.
    if (const auto context = std::dynamic_pointer_cast<KSViewControllerContextTransitioning>(_transitionContext.lock())) {
        context->cancelTransition();
    }
}
