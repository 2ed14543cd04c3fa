/*
 * Counts taps as fingers or button presses go down and up, and fails the gesture when a rule is
 * broken or a deadline passes. Going down stops the wait for the next tap and may start the hold
 * limit; the last finger going up either ends the gesture or starts the next wait. Both deadlines
 * share one timer, so starting one replaces the other. Counters and stored locations last across
 * the taps of one gesture until reset clears them.
 */
#include "toolkit/TKTapGestureRecognizer.h"

#include "foundation/InternalInconsistencyException.h"

#include <algorithm>
#include <cmath>

namespace {

double distanceBetween(const Point& a, const Point& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

void TKTapGestureRecognizer::setNumberOfTapsRequired(unsigned long taps) {
    KS_PARAMETER_ASSERT(taps >= 1);
    _numberOfTapsRequired = taps;
}

void TKTapGestureRecognizer::setNumberOfTouchesRequired(unsigned long touches) {
    KS_PARAMETER_ASSERT(touches >= 1);
    _numberOfTouchesRequired = touches;
}

void TKTapGestureRecognizer::touchesBeganWithEvent(const TKTouchSet& touches,
                                                   const std::shared_ptr<TKEvent>&) {
    stopTimer(_timer);
    const unsigned long down = touchesDown().size();
    if (_tapsCompleted >= _numberOfTapsRequired || down > _numberOfTouchesRequired) {
        setState(TKGestureRecognizerState::Failed);
        return;
    }
    for (const auto& touch : touches) {
        const Point location = touch->_screenLocation();
        // The first tap's fingers become the reference points. A later finger may land near any
        // one of them, so the order in which fingers come down does not matter.
        if (_tapsCompleted == 0) {
            _firstTapLocations.push_back(location);
        } else if (std::none_of(_firstTapLocations.begin(), _firstTapLocations.end(),
                                [&](const Point& first) {
                                    return distanceBetween(first, location) <= _allowableMovement;
                                })) {
            setState(TKGestureRecognizerState::Failed);
            return;
        }
        _downLocations[touch.get()] = location;
    }
    // Keeps the peak, since fingers may land in separate events: counts of 1 and then 2 make this
    // a two-finger tap.
    _touchesInTap = std::max(_touchesInTap, down);
    // An infinite limit sets no timer. A finite one starts again with each further finger that
    // lands.
    if (std::isfinite(_maximumSingleTapDuration)) {
        _failAfter(_maximumSingleTapDuration);
    }
}

void TKTapGestureRecognizer::touchesMovedWithEvent(const TKTouchSet& touches,
                                                   const std::shared_ptr<TKEvent>&) {
    for (const auto& touch : touches) {
        if (distanceBetween(touch->_screenLocation(), _downLocations[touch.get()]) > _allowableMovement) {
            setState(TKGestureRecognizerState::Failed);
            return;
        }
    }
}

void TKTapGestureRecognizer::touchesEndedWithEvent(const TKTouchSet& touches,
                                                   const std::shared_ptr<TKEvent>& event) {
    // Applies the movement rule to the final positions too, before the tap can count.
    touchesMovedWithEvent(touches, event);
    if (state() == TKGestureRecognizerState::Failed || !touchesDown().empty()) {
        return;
    }
    stopTimer(_timer);
    // Too many fingers failed on the way down, so this catches too few: a peak of 1 where 2 are
    // required.
    if (_touchesInTap != _numberOfTouchesRequired) {
        setState(TKGestureRecognizerState::Failed);
        return;
    }
    _touchesInTap = 0;
    _noteTapCompleted();
}

void TKTapGestureRecognizer::_noteTapCompleted() {
    ++_tapsCompleted;
    // With two taps required, the first makes the count 1 and starts the wait; the second makes it
    // 2 and ends the gesture.
    if (_tapsCompleted == _numberOfTapsRequired) {
        setState(TKGestureRecognizerState::Ended);
    } else {
        _failAfter(_maximumInterval);
    }
}

void TKTapGestureRecognizer::touchesCancelledWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    setState(TKGestureRecognizerState::Failed);
}

void TKTapGestureRecognizer::pressesBeganWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) {
    stopTimer(_timer);
    if (_tapsCompleted >= _numberOfTapsRequired) {
        setState(TKGestureRecognizerState::Failed);
        return;
    }
    if (std::isfinite(_maximumSingleTapDuration)) {
        _failAfter(_maximumSingleTapDuration);
    }
}

void TKTapGestureRecognizer::pressesEndedWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) {
    // Ends the hold limit before the tap is counted, as counting may start the wait for the next
    // one.
    stopTimer(_timer);
    _noteTapCompleted();
}

void TKTapGestureRecognizer::pressesCancelledWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) {
    setState(TKGestureRecognizerState::Failed);
}

void TKTapGestureRecognizer::reset() {
    stopTimer(_timer);
    _tapsCompleted = 0;
    _touchesInTap = 0;
    _downLocations.clear();
    _firstTapLocations.clear();
}

void TKTapGestureRecognizer::_failAfter(TimeInterval delay) {
    stopTimer(_timer);
    _timer = scheduleTimer(delay, [this] { setState(TKGestureRecognizerState::Failed); });
}
