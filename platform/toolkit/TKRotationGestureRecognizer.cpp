/*
 * Adds up the turn between two fingers step by step and drives the gesture's state from the sum.
 * Tracking starts with the second finger, each move adds the change since the last angle and a
 * velocity sample, and reset() clears it all.
 */
#include "toolkit/TKRotationGestureRecognizer.h"

#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"

#include <cmath>
#include <numbers>

void TKRotationGestureRecognizer::setRotation(double rotation) {
    KS_PARAMETER_ASSERT(std::isfinite(rotation));
    _rotation = rotation;
    // The jump in value is not finger motion, so older samples are dropped; _lastAngle stays, so
    // the next move adds only its own turn.
    _velocity.clear();
}

void TKRotationGestureRecognizer::touchesBeganWithEvent(const TKTouchSet& touches,
                                                        const std::shared_ptr<TKEvent>& event) {
    for (const auto& touch : touches) {
        if (touchesDown().size() > 2) {
            ignoreTouchForEvent(touch, event);
        }
    }
    if (touchesDown().size() == 2 && !_tracking) {
        _tracking = true;
        _lastAngle = _angle();
        _velocity.add(Clock::current().mediaTime(), _rotation);
    }
}

void TKRotationGestureRecognizer::touchesMovedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    if (touchesDown().size() != 2 || !_tracking) {
        return;
    }
    // Going from 3.1 to -3.1 gives a raw difference of -6.2, which the remainder turns into about
    // 0.083.
    const double angle = _angle();
    // The smallest turn from the last angle, so crossing the half turn does not jump.
    _rotation += std::remainder(angle - _lastAngle, 2 * std::numbers::pi);
    _lastAngle = angle;
    _velocity.add(Clock::current().mediaTime(), _rotation);
    // The sum is tested, not the step: two moves of 0.03 reach 0.06 and begin the gesture.
    if (isInProgress()) {
        setState(TKGestureRecognizerState::Changed);
    } else if (std::fabs(_rotation) > kHysteresis) {
        setState(TKGestureRecognizerState::Began);
    }
}

void TKRotationGestureRecognizer::touchesEndedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    setState(isInProgress() ? TKGestureRecognizerState::Ended : TKGestureRecognizerState::Failed);
}

void TKRotationGestureRecognizer::touchesCancelledWithEvent(const TKTouchSet&,
                                                            const std::shared_ptr<TKEvent>&) {
    setState(isInProgress() ? TKGestureRecognizerState::Cancelled : TKGestureRecognizerState::Failed);
}

void TKRotationGestureRecognizer::reset() {
    _tracking = false;
    _lastAngle = 0;
    _rotation = 0;
    _velocity.clear();
}

// Needs two touches down, which both callers check, in the same order each time: swapping them
// would shift the angle by half a turn.
double TKRotationGestureRecognizer::_angle() const {
    const TKTouchSet down = touchesDown();
    const Point a = down[0]->_screenLocation();
    const Point b = down[1]->_screenLocation();
    return std::atan2(b.y - a.y, b.x - a.x);
}
