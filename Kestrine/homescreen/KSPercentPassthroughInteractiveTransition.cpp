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
    if (const auto context = _transitionContext.lock()) {
        context->cancelInteractiveTransition();
    }
}
