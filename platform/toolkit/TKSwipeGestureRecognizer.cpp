/*
 * Decides from finger movement whether a swipe has happened. The start point and time are taken
 * when the required number of fingers is down, and each later move is measured against them until
 * the gesture ends or fails. Lifting or cancelling sets the failed state.
 */
#include "toolkit/TKSwipeGestureRecognizer.h"

#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"

#include <cmath>

void TKSwipeGestureRecognizer::setNumberOfTouchesRequired(unsigned long touches) {
    KS_PARAMETER_ASSERT(touches >= 1);
    _numberOfTouchesRequired = touches;
}

void TKSwipeGestureRecognizer::touchesBeganWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    const unsigned long down = touchesDown().size();
    if (down > _numberOfTouchesRequired) {
        setState(TKGestureRecognizerState::Failed);
    } else if (down == _numberOfTouchesRequired) {
        _start = locationInView(view());
        _startTime = Clock::current().mediaTime();
    }
}

void TKSwipeGestureRecognizer::touchesMovedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    if (touchesDown().size() != _numberOfTouchesRequired) {
        return;
    }
    // Time is checked before distance, so a swipe that covers the distance too late still fails.
    if (Clock::current().mediaTime() - _startTime > _maximumDuration) {
        setState(TKGestureRecognizerState::Failed);
        return;
    }
    const Point location = locationInView(view());
    const double dx = location.x - _start.x;
    const double dy = location.y - _start.y;
    struct Way {
        TKSwipeGestureRecognizerDirection direction;
        double along;
        double across;
    };
    // The y axis grows downwards, so a movement up has a negative dy and is negated to count as
    // progress.
    const Way ways[] = {
        {TKSwipeGestureRecognizerDirectionRight, dx, dy},
        {TKSwipeGestureRecognizerDirectionLeft, -dx, dy},
        {TKSwipeGestureRecognizerDirectionUp, -dy, dx},
        {TKSwipeGestureRecognizerDirectionDown, dy, dx},
    };
    for (const Way& way : ways) {
        // With a minimum of 50, a move of 60 right and 25 down passes, as 25 is within 60 / 2; 35
        // down does not, and fails below.
        if ((_direction & way.direction) && way.along >= _minimumDistance &&
            std::fabs(way.across) <= way.along / 2) {
            setState(TKGestureRecognizerState::Ended);
            return;
        }
    }
    if (std::hypot(dx, dy) >= _minimumDistance) {
        setState(TKGestureRecognizerState::Failed);
    }
}

void TKSwipeGestureRecognizer::touchesEndedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    setState(TKGestureRecognizerState::Failed);
}

void TKSwipeGestureRecognizer::touchesCancelledWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    setState(TKGestureRecognizerState::Failed);
}
