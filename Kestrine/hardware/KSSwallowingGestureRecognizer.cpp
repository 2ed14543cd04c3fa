#include "hardware/KSSwallowingGestureRecognizer.h"

#include "toolkit/TKTouch.h"

#include <cmath>

KSSwallowingGestureRecognizer::KSSwallowingGestureRecognizer() {
    setCancelsTouchesInView(false);
}

KSSwallowingGestureRecognizer::KSSwallowingGestureRecognizer(std::shared_ptr<const void> target, Action action)
    : TKGestureRecognizer(std::move(target), std::move(action)) {
    setCancelsTouchesInView(false);
}

void KSSwallowingGestureRecognizer::touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>&) {
    if (!touches.empty()) {
        _initialLocation = touches.front()->locationInView(view());
    }
}

void KSSwallowingGestureRecognizer::touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>&) {
    for (const auto& touch : touches) {
        const Point location = touch->locationInView(view());
        if (std::hypot(location.x - _initialLocation.x, location.y - _initialLocation.y) > kMovementThreshold) {
            setState(state() == TKGestureRecognizerState::Possible ? TKGestureRecognizerState::Began
                                                                   : TKGestureRecognizerState::Changed);
            return;
        }
    }
}

void KSSwallowingGestureRecognizer::touchesEndedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    const auto current = state();
    if (current == TKGestureRecognizerState::Possible || current == TKGestureRecognizerState::Began ||
        current == TKGestureRecognizerState::Changed) {
        setState(TKGestureRecognizerState::Ended);
    }
}

void KSSwallowingGestureRecognizer::touchesCancelledWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    setState(TKGestureRecognizerState::Failed);
}

void KSSwallowingGestureRecognizer::reset() {
    TKGestureRecognizer::reset();
    _initialLocation = {};
}
