#include "homescreen/KSHintInteractor.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWFloat.h"

KSHintInteractor::KSHintInteractor(std::shared_ptr<TKInteractionProgress> interactionProgress, double maxHintProgress)
    : _hintInterval{0.0, true, maxHintProgress, true}, _interactionProgress(std::move(interactionProgress)) {
    KS_PARAMETER_ASSERT(SWFloatGreaterThanOrEqualToFloat(maxHintProgress, 0.0));
    KS_PARAMETER_ASSERT(_interactionProgress != nullptr);
}

void KSHintInteractor::startInteractiveTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) {
    _transitionContext = std::dynamic_pointer_cast<KSViewControllerContextTransitioning>(context);
    KS_PARAMETER_ASSERT(_transitionContext != nullptr);
    _interactionProgress->addProgressObserver(sharedFromThis<KSHintInteractor>());
    _updateInteractionPercentComplete(_interactionProgress->percentComplete());
}

void KSHintInteractor::updateTransition(double percentComplete) {
    _transitionContext->updateInteractiveTransition(percentComplete);
}

void KSHintInteractor::finishInteractiveTransition() { _transitionContext->finishInteractiveTransition(); }

void KSHintInteractor::cancelTransition() { _transitionContext->cancelInteractiveTransition(); }

bool KSHintInteractor::_contextIsInteractive() const {
    return _transitionContext != nullptr && _transitionContext->isInteractive();
}

void KSHintInteractor::_updateInteractionPercentComplete(double fraction) {
    const double value = SWIntervalValueForFraction(_hintInterval, fraction);
    if (_contextIsInteractive() && value != _transitionContext->percentComplete()) {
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
    progress.removeProgressObserver(sharedFromThis<KSHintInteractor>());
    if (completed) {
        finishInteractiveTransition();
    } else {
        cancelTransition();
    }
}
