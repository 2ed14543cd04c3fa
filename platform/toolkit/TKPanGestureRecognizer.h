#pragma once

#include "toolkit/TKGestureRecognizer.h"

#include <limits>
#include <memory>

// A continuous gesture: between minimumNumberOfTouches and
// maximumNumberOfTouches fingers (more are ignored) moving together. It begins
// once their centre has moved more than the hysteresis from where it started
// (10 points by default), changes as they move, and ends when fewer than the
// minimum are left down; lifting them all before that fails it. Fingers that
// join or leave move the centre, but not the translation.
class TKPanGestureRecognizer : public TKGestureRecognizer {
public:
    using TKGestureRecognizer::TKGestureRecognizer;

    static constexpr double kDefaultHysteresis = 10;

    // At least 1 (1 by default); the maximum is unlimited by default.
    unsigned long minimumNumberOfTouches() const { return _minimumNumberOfTouches; }
    void setMinimumNumberOfTouches(unsigned long touches);
    unsigned long maximumNumberOfTouches() const { return _maximumNumberOfTouches; }
    void setMaximumNumberOfTouches(unsigned long touches);

    // How far the centre has moved since the gesture started, in `view`'s
    // coordinates (nullptr: the window's).
    Point translationInView(const std::shared_ptr<TKView>& view) const;
    // Makes the translation read `translation` now (callers set 0 to measure
    // each step from the last).
    void setTranslationInView(const Point& translation, const std::shared_ptr<TKView>& view);
    // In points per second, over the last moments of the gesture.
    Point velocityInView(const std::shared_ptr<TKView>& view) const;

    // The distance the centre must move before the gesture begins.
    double _hysteresis() const { return _hysteresisDistance; }
    void _setHysteresis(double distance) { _hysteresisDistance = distance; }

protected:
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void reset() override;

    // Asked once the centre has moved past the hysteresis, with the
    // translation in the window's coordinates: YES begins the gesture, NO
    // fails it. YES by default.
    virtual bool canBeginWithTranslationInWindow(const Point& translation);

private:
    // The centre of the fingers down now.
    Point _centreOfTouchesDown() const;
    // The centre moved by `jump` without the fingers moving (one joined or left).
    void _centreJumped(const Point& jump);
    void _recordCentre();

    unsigned long _minimumNumberOfTouches = 1;
    unsigned long _maximumNumberOfTouches = std::numeric_limits<unsigned long>::max();
    double _hysteresisDistance = kDefaultHysteresis;

    // Screen coordinates: where the translation is measured from, and the
    // centre as last seen (kept once the fingers are up).
    Point _origin;
    Point _centre;
    VelocitySamples _velocityX;
    VelocitySamples _velocityY;
};
