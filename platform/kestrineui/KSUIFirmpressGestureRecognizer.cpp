/*
 * Turns the force of a single finger into a continuous gesture and measures how close the press is
 * to firm. Touch down stores the finger, place and time; each move then reads the force from the
 * event dispatcher, records it, and only afterwards decides the state. The getters read those same
 * fields, which stay set until reset() clears the touch and force.
 */
#include "kestrineui/KSUIFirmpressGestureRecognizer.h"

#include "foundation/Clock.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKTouch.h"

#include <algorithm>
#include <cmath>

double KSUIFirmpressGestureRecognizer::firmpressProgress() const {
    return _firmpressCompleted ? 1 : std::clamp(_force / kFirmpressForce, 0.0, 1.0);
}

// A finger held still may bring no new samples, so the age of the last one is checked too;
// otherwise an old rise would still read as speed.
double KSUIFirmpressGestureRecognizer::touchForceVelocity() const {
    const bool resting = Clock::current().mediaTime() - _lastForceSampleTime > VelocitySamples::kWindow;
    return _touch && !resting ? _forceSamples.perSecond() : 0;
}

TimeInterval KSUIFirmpressGestureRecognizer::pressDuration() const {
    return _touch ? Clock::current().mediaTime() - _downTime : 0;
}

void KSUIFirmpressGestureRecognizer::reset() {
    TKGestureRecognizer::reset();
    _touch.reset();
    _force = 0;
    _forceSamples.clear();
    _firmpressCompleted = false;
}

void KSUIFirmpressGestureRecognizer::touchesBeganWithEvent(const TKTouchSet& touches,
                                                           const std::shared_ptr<TKEvent>& event) {
    // Extra fingers are ignored once the press has begun, but fail it before that.
    if (_touch || touches.size() > 1) {
        if (isInProgress()) {
            for (const auto& touch : touches) {
                ignoreTouchForEvent(touch, event);
            }
            return;
        }
        setState(TKGestureRecognizerState::Failed);
        return;
    }
    _touch = touches.front();
    _downLocation = _touch->_screenLocation();
    _downTime = Clock::current().mediaTime();
    _force = 0;
    _forceSamples.add(_downTime, 0);
    _lastForceSampleTime = _downTime;
}

void KSUIFirmpressGestureRecognizer::touchesMovedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    if (!_touch) {
        return;
    }
    _force = TKEventDispatcher::sharedInstance()->forceOfTouch(_touch);
    _lastForceSampleTime = Clock::current().mediaTime();
    _forceSamples.add(_lastForceSampleTime, _force);
    // Latched before any state change: a first reading of 0.6 is already firm when the press
    // begins, and easing to 0.2 keeps progress at 1.
    _firmpressCompleted = _firmpressCompleted || _force >= kFirmpressForce;
    if (isInProgress()) {
        setState(TKGestureRecognizerState::Changed);
        return;
    }
    // Reached only before the press begins, and tested ahead of force, so a move that is both too
    // far and hard enough fails. Moving 6 across and 8 down is exactly 10 and still passes.
    const Point now = _touch->_screenLocation();
    if (std::hypot(now.x - _downLocation.x, now.y - _downLocation.y) > kAllowableMovement) {
        setState(TKGestureRecognizerState::Failed);
        return;
    }
    if (_force >= kBeginForce) {
        setState(TKGestureRecognizerState::Began);
    }
}

void KSUIFirmpressGestureRecognizer::touchesEndedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    setState(isInProgress() ? TKGestureRecognizerState::Ended : TKGestureRecognizerState::Failed);
}

void KSUIFirmpressGestureRecognizer::touchesCancelledWithEvent(const TKTouchSet&,
                                                               const std::shared_ptr<TKEvent>&) {
    setState(isInProgress() ? TKGestureRecognizerState::Cancelled : TKGestureRecognizerState::Failed);
}
