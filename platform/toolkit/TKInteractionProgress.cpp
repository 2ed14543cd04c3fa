#include "toolkit/TKInteractionProgress.h"

void TKInteractionProgress::setPercentComplete(double percentComplete) {
    _percentComplete = percentComplete;
    _observers.enumerate([this](TKInteractionProgressObserver& observer) { observer.interactionProgressDidUpdate(*this); });
}

void TKInteractionProgress::endInteraction(bool completed) {
    _observers.enumerate(
        [this, completed](TKInteractionProgressObserver& observer) { observer.interactionProgressDidEnd(*this, completed); });
}
