/*
 * Turns finger movement into a pan measured between two screen points, an origin and the centre of
 * the fingers. A first touch sets both to the same place, moves carry the centre on and drive the
 * state, and the readers convert points into a view before subtracting them. When a finger joins
 * or leaves, origin, centre and velocity samples shift together, so neither translation nor speed
 * takes in the jump.
 */
#include "toolkit/TKPanGestureRecognizer.h"

#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"

#include <cmath>

void TKPanGestureRecognizer::setMinimumNumberOfTouches(unsigned long touches) {
    KS_PARAMETER_ASSERT(touches >= 1);
    _minimumNumberOfTouches = touches;
}

void TKPanGestureRecognizer::setMaximumNumberOfTouches(unsigned long touches) {
    KS_PARAMETER_ASSERT(touches >= 1);
    _maximumNumberOfTouches = touches;
}

Point TKPanGestureRecognizer::translationInView(const std::shared_ptr<TKView>& view) const {
    const std::shared_ptr<TKWindow> window = referenceWindow();
    const Point origin = TKTouch::_convertScreenPointToView(_origin, window, view);
    const Point centre = TKTouch::_convertScreenPointToView(_centre, window, view);
    return {centre.x - origin.x, centre.y - origin.y};
}

void TKPanGestureRecognizer::setTranslationInView(const Point& translation,
                                                  const std::shared_ptr<TKView>& view) {
    const std::shared_ptr<TKWindow> window = referenceWindow();
    const Point centre = TKTouch::_convertScreenPointToView(_centre, window, view);
    // Solves centre - origin = translation for the origin, in the view's coordinates: centre 50
    // and translation 0 put it at 50, and a centre moving on to 57 then reads 7. The velocity
    // samples are not touched.
    _origin = TKTouch::_convertPointInViewToScreen({centre.x - translation.x, centre.y - translation.y},
                                                   window, view);
}

Point TKPanGestureRecognizer::velocityInView(const std::shared_ptr<TKView>& view) const {
    const std::shared_ptr<TKWindow> window = referenceWindow();
    const Point centre = TKTouch::_convertScreenPointToView(_centre, window, view);
    // The point one second ahead is converted as well as the centre, so that a fixed offset
    // between screen and view cancels out in the difference.
    const Point ahead = TKTouch::_convertScreenPointToView(
        {_centre.x + _velocityX.perSecond(), _centre.y + _velocityY.perSecond()}, window, view);
    return {ahead.x - centre.x, ahead.y - centre.y};
}

bool TKPanGestureRecognizer::canBeginWithTranslationInWindow(const Point&) {
    return true;
}

void TKPanGestureRecognizer::touchesBeganWithEvent(const TKTouchSet& touches,
                                                   const std::shared_ptr<TKEvent>& event) {
    const bool hadTouches = touchesDown().size() > touches.size();
    for (const auto& touch : touches) {
        if (touchesDown().size() > _maximumNumberOfTouches) {
            ignoreTouchForEvent(touch, event);
        }
    }
    if (!hadTouches) {
        _origin = _centreOfTouchesDown();
        _centre = _origin;
        _velocityX.clear();
        _velocityY.clear();
        _recordCentre();
    } else {
        _centreJumped(_centreOfTouchesDown());
    }
}

void TKPanGestureRecognizer::touchesMovedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    // Must come first: the translation tested below is measured to the centre stored here.
    _recordCentre();
    if (isInProgress()) {
        setState(TKGestureRecognizerState::Changed);
        return;
    }
    if (touchesDown().size() < _minimumNumberOfTouches) {
        return;
    }
    const Point translation = translationInView(nullptr);
    // Exactly the hysteresis is not enough: with 10, a move of (6, 8) waits and (6, 9) passes.
    if (std::hypot(translation.x, translation.y) > _hysteresisDistance) {
        setState(canBeginWithTranslationInWindow(translation) ? TKGestureRecognizerState::Began
                                                              : TKGestureRecognizerState::Failed);
    }
}

void TKPanGestureRecognizer::touchesEndedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    const TKTouchSet down = touchesDown();
    if (down.empty()) {
        // The centre stays where the fingers left; a rest before lifting reads as slow.
        _recordCentre();
    } else {
        _centreJumped(_centreOfTouchesDown());
    }
    // With a minimum of 2, going from three fingers to two carries on, and going down to one
    // finishes the gesture.
    if (down.size() < _minimumNumberOfTouches) {
        setState(isInProgress() ? TKGestureRecognizerState::Ended : TKGestureRecognizerState::Failed);
    }
}

void TKPanGestureRecognizer::touchesCancelledWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    setState(isInProgress() ? TKGestureRecognizerState::Cancelled : TKGestureRecognizerState::Failed);
}

void TKPanGestureRecognizer::reset() {
    // The origin and centre are kept; the next first touch overwrites both.
    _velocityX.clear();
    _velocityY.clear();
}

Point TKPanGestureRecognizer::_centreOfTouchesDown() const {
    const TKTouchSet down = touchesDown();
    return down.empty() ? _centre : centroidOnScreenOfTouches(down);
}

void TKPanGestureRecognizer::_centreJumped(const Point& newCentre) {
    const Point jump{newCentre.x - _centre.x, newCentre.y - _centre.y};
    // Moving the origin by the same jump keeps the translation: origin 0 and centre 10 become 20
    // and 30 when a joining finger puts the centre at 30.
    _origin = {_origin.x + jump.x, _origin.y + jump.y};
    _velocityX.shift(jump.x);
    _velocityY.shift(jump.y);
    _centre = newCentre;
}

void TKPanGestureRecognizer::_recordCentre() {
    _centre = _centreOfTouchesDown();
    const TimeInterval now = Clock::current().mediaTime();
    _velocityX.add(now, _centre.x);
    _velocityY.add(now, _centre.y);
}
