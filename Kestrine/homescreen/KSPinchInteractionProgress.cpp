/*
 * Drives a shared interaction progress from a pinch recognizer, turning each scale change into a
 * fraction and the end of the pinch into a completed or abandoned interaction. The factory
 * registers the target and feeds in the current scale; later gesture callbacks go through one
 * handler. Each path that ends the interaction first removes the target, so later callbacks don't
 * reach it.
 */
#include "homescreen/KSPinchInteractionProgress.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKPinchGestureRecognizer.h"

std::shared_ptr<KSPinchInteractionProgress>
KSPinchInteractionProgress::make(std::shared_ptr<TKPinchGestureRecognizer> pinchGesture, double minPinchScale) {
    KS_PARAMETER_ASSERT(pinchGesture != nullptr);
    std::shared_ptr<KSPinchInteractionProgress> progress(
        new KSPinchInteractionProgress(std::move(pinchGesture), minPinchScale));
    // The target closure holds the progress weakly, because the progress owns the gesture and a
    // strong capture would form a cycle.
    std::weak_ptr<KSPinchInteractionProgress> weakProgress = progress;
    progress->_pinchGesture->addTargetAction(progress, [weakProgress](TKGestureRecognizer& gesture) {
        if (const auto live = weakProgress.lock()) {
            live->_handlePinchGesture(gesture);
        }
    });
    // A pinch already at or below the minimum scale ends the interaction here, before the caller
    // has the progress.
    progress->_updatePinchScale(progress->_pinchGesture->scale());
    return progress;
}

KSPinchInteractionProgress::KSPinchInteractionProgress(std::shared_ptr<TKPinchGestureRecognizer> pinchGesture,
                                                       double minPinchScale)
    : _pinchInterval{1.0, true, minPinchScale, true}, _pinchGesture(std::move(pinchGesture)) {}

void KSPinchInteractionProgress::_detachFromGesture() {
    // Needs an owning shared pointer to exist, so it can't run from the constructor.
    _pinchGesture->removeTarget(sharedFromThis<KSPinchInteractionProgress>());
}

void KSPinchInteractionProgress::_handlePinchGesture(TKGestureRecognizer& gesture) {
    if (&gesture != _pinchGesture.get()) {
        return;
    }
    switch (gesture.state()) {
    case TKGestureRecognizerState::Changed:
        _updatePinchScale(_pinchGesture->scale());
        break;
    case TKGestureRecognizerState::Ended: {
        const double velocity = _pinchGesture->velocity();
        _detachFromGesture();
        // Still closing or at rest when the fingers lifted.
        endInteraction(velocity <= 0);
        break;
    }
    case TKGestureRecognizerState::Cancelled:
        _detachFromGesture();
        endInteraction(false);
        break;
    default:
        break;
    }
}

void KSPinchInteractionProgress::_updatePinchScale(double scale) {
    if (scale <= minPinchScale()) {
        // Pinched far enough: done without waiting for the fingers.
        _detachFromGesture();
        endInteraction(true);
        return;
    }
    // The interval runs downward, from 1 to the minimum, so the fraction grows as the scale
    // shrinks.
    const double fraction = SWIntervalFractionForValue(_pinchInterval, scale);
    if (fraction != percentComplete()) {
        setPercentComplete(fraction);
    }
}
