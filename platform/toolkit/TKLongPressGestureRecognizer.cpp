/*
 * Takes a press from possible to begun by way of a timer, then reports changes and its end as
 * touches or a button come in. Touches and presses share the one timer, and their handlers ask
 * isInProgress() to tell a press that has begun from one still waiting. Landing points are kept
 * until reset(), which also stops the timer.
 */
#include "toolkit/TKLongPressGestureRecognizer.h"

#include "foundation/InternalInconsistencyException.h"

#include <cmath>

void TKLongPressGestureRecognizer::setNumberOfTouchesRequired(unsigned long touches) {
    KS_PARAMETER_ASSERT(touches >= 1);
    _numberOfTouchesRequired = touches;
}

void TKLongPressGestureRecognizer::touchesBeganWithEvent(const TKTouchSet& touches,
                                                         const std::shared_ptr<TKEvent>& event) {
    if (isInProgress()) {
        // Fingers that join a press already going are not part of it.
        for (const auto& touch : touches) {
            ignoreTouchForEvent(touch, event);
        }
        return;
    }
    const unsigned long down = touchesDown().size();
    if (down > _numberOfTouchesRequired) {
        setState(TKGestureRecognizerState::Failed);
        return;
    }
    for (const auto& touch : touches) {
        _downLocations[touch.get()] = touch->_screenLocation();
    }
    // With two touches required, the first finger is recorded and waits here, the second starts
    // the timer, and a third fails the gesture above.
    if (down < _numberOfTouchesRequired) {
        return;
    }
    _beginAfterMinimumPressDuration();
}

void TKLongPressGestureRecognizer::_beginAfterMinimumPressDuration() {
    if (_minimumPressDuration <= 0) {
        setState(TKGestureRecognizerState::Began);
        return;
    }
    // Only one timer may be pending, so a new wait replaces the earlier one.
    stopTimer(_timer);
    _timer = scheduleTimer(_minimumPressDuration, [this] {
        // A failed press does not stop the timer itself, reset() does, so the callback must not
        // begin a gesture that has left the possible state.
        if (state() == TKGestureRecognizerState::Possible) {
            setState(TKGestureRecognizerState::Began);
        }
    });
}

void TKLongPressGestureRecognizer::touchesMovedWithEvent(const TKTouchSet& touches,
                                                         const std::shared_ptr<TKEvent>&) {
    if (isInProgress()) {
        setState(TKGestureRecognizerState::Changed);
        return;
    }
    for (const auto& touch : touches) {
        const Point down = _downLocations[touch.get()];
        const Point now = touch->_screenLocation();
        // Distance is measured straight from the landing point, not along the path: 6 across and 8
        // down is exactly 10, which the default still allows.
        if (std::hypot(now.x - down.x, now.y - down.y) > _allowableMovement) {
            setState(TKGestureRecognizerState::Failed);
            return;
        }
    }
}

void TKLongPressGestureRecognizer::touchesEndedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    // Whichever finger lifts first decides the outcome; the others are not waited for.
    setState(isInProgress() ? TKGestureRecognizerState::Ended : TKGestureRecognizerState::Failed);
}

void TKLongPressGestureRecognizer::touchesCancelledWithEvent(const TKTouchSet&,
                                                             const std::shared_ptr<TKEvent>&) {
    setState(isInProgress() ? TKGestureRecognizerState::Cancelled : TKGestureRecognizerState::Failed);
}

void TKLongPressGestureRecognizer::pressesBeganWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) {
    if (!isInProgress()) {
        _beginAfterMinimumPressDuration();
    }
}

void TKLongPressGestureRecognizer::pressesEndedWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) {
    setState(isInProgress() ? TKGestureRecognizerState::Ended : TKGestureRecognizerState::Failed);
}

void TKLongPressGestureRecognizer::pressesCancelledWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) {
    setState(isInProgress() ? TKGestureRecognizerState::Cancelled : TKGestureRecognizerState::Failed);
}

void TKLongPressGestureRecognizer::reset() {
    stopTimer(_timer);
    // The keys are plain pointers that do not keep their touches alive, so they must not outlast
    // the gesture.
    _downLocations.clear();
}
