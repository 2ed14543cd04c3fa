/*
 * Observes an interaction progress and passes it, scaled down to the hint's range, to the context
 * of the transition under way. Starting stores the context, registers as observer and pushes the
 * current progress; later updates take the same path. The end of the interaction stops the
 * observing and finishes or cancels the context. The context is held weakly, so calls after it has
 * gone do nothing.
 */
#include "homescreen/KSHintInteractor.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWFloat.h"

KSHintInteractor::KSHintInteractor(std::shared_ptr<TKInteractionProgress> interactionProgress, double maxHintProgress)
    : _hintInterval{0.0, true, maxHintProgress, true}, _interactionProgress(std::move(interactionProgress)) {
    KS_PARAMETER_ASSERT(SWFloatGreaterThanOrEqualToFloat(maxHintProgress, 0.0));
    // Checks the member, because the parameter has already been moved from.
    KS_PARAMETER_ASSERT(_interactionProgress != nullptr);
}

void KSHintInteractor::startInteractiveTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) {
    // Only the shell's own kind of context is accepted: a null context or one of another type
    // fails the assertion.
    const auto shellContext = std::dynamic_pointer_cast<KSViewControllerContextTransitioning>(context);
    KS_PARAMETER_ASSERT(shellContext != nullptr);
    _transitionContext = shellContext;
    // Needs this object to be owned by a shared pointer already, so it cannot be done in the
    // constructor.
    _interactionProgress->addProgressObserver(sharedFromThis<KSHintInteractor>());
    // The interaction may already be partly done, so the transition catches up now instead of
    // waiting for the next update.
    _updateInteractionPercentComplete(_interactionProgress->percentComplete());
}

void KSHintInteractor::updateTransition(double percentComplete) {
    if (const auto context = _transitionContext.lock()) {
        context->updateInteractiveTransition(percentComplete);
    }
}

void KSHintInteractor::finishInteractiveTransition() {
    if (const auto context = _transitionContext.lock()) {
        context->finishInteractiveTransition();
    }
}

void KSHintInteractor::cancelTransition() {
    if (const auto context = _transitionContext.lock()) {
        context->cancelInteractiveTransition();
    }
}

bool KSHintInteractor::_contextIsInteractive() const {
    const auto context = _transitionContext.lock();
    return context && context->isInteractive();
}

void KSHintInteractor::_updateInteractionPercentComplete(double fraction) {
    // With a maximum of 0.2, a completed interaction (fraction 1) moves the transition to 0.2 and
    // no further.
    const double value = SWIntervalValueForFraction(_hintInterval, fraction);
    const auto context = _transitionContext.lock();
    // A value the context already has is not sent again, and nothing is sent once the interactive
    // phase is over.
    if (context && context->isInteractive() && value != context->percentComplete()) {
        updateTransition(value);
    }
}

void KSHintInteractor::interactionProgressDidUpdate(TKInteractionProgress& progress) {
    _updateInteractionPercentComplete(progress.percentComplete());
}

void KSHintInteractor::interactionProgressDidEnd(TKInteractionProgress& progress, bool completed) {
    if (!_contextIsInteractive()) {
        return;
    }
    // Observing stops before the context is told, so finishing or cancelling cannot bring further
    // progress into this transition.
    progress.removeProgressObserver(sharedFromThis<KSHintInteractor>());
    if (completed) {
        finishInteractiveTransition();
    } else {
        cancelTransition();
    }
}
