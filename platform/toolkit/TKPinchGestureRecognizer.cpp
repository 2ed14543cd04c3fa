/*
 * Reads the distance between two fingers as a scale against a start distance, taken when the
 * second finger lands. Moves update the scale and its velocity samples before they set the state.
 * A start distance of 0 means none is measured yet, and reset returns to that.
 */
#include "toolkit/TKPinchGestureRecognizer.h"

#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"

#include <cmath>

void TKPinchGestureRecognizer::setScale(double scale) {
    KS_PARAMETER_ASSERT(std::isfinite(scale) && scale > 0);
    // Without two fingers down, the last distance is rebuilt from the old scale. With a start of
    // 100 and fingers at 150, setting 1 makes the start 150, so 180 then reads 1.2.
    const double distance = touchesDown().size() == 2 ? _distance() : _startDistance * _scale;
    _startDistance = distance / scale;
    _scale = scale;
    // The older samples were ratios to the previous start distance.
    _velocity.clear();
}

void TKPinchGestureRecognizer::touchesBeganWithEvent(const TKTouchSet& touches,
                                                     const std::shared_ptr<TKEvent>& event) {
    for (const auto& touch : touches) {
        if (touchesDown().size() > 2) {
            ignoreTouchForEvent(touch, event);
        }
    }
    if (touchesDown().size() == 2 && _startDistance == 0) {
        _startDistance = _distance();
        _velocity.add(Clock::current().mediaTime(), _scale);
    }
}

void TKPinchGestureRecognizer::touchesMovedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    // Fingers that landed on one point leave a start of 0, which must not be divided by.
    if (touchesDown().size() != 2 || _startDistance <= 0) {
        return;
    }
    const double distance = _distance();
    _scale = distance / _startDistance;
    _velocity.add(Clock::current().mediaTime(), _scale);
    if (isInProgress()) {
        setState(TKGestureRecognizerState::Changed);
    } else if (std::fabs(distance - _startDistance) > kHysteresis) {
        setState(TKGestureRecognizerState::Began);
    }
}

void TKPinchGestureRecognizer::touchesEndedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    setState(isInProgress() ? TKGestureRecognizerState::Ended : TKGestureRecognizerState::Failed);
}

void TKPinchGestureRecognizer::touchesCancelledWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    setState(isInProgress() ? TKGestureRecognizerState::Cancelled : TKGestureRecognizerState::Failed);
}

void TKPinchGestureRecognizer::reset() {
    _startDistance = 0;
    _scale = 1;
    _velocity.clear();
}

double TKPinchGestureRecognizer::_distance() const {
    // Callers check for two touches first, as both are indexed here.
    const TKTouchSet down = touchesDown();
    const Point a = down[0]->_screenLocation();
    const Point b = down[1]->_screenLocation();
    return std::hypot(a.x - b.x, a.y - b.y);
}
