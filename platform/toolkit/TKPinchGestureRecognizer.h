#pragma once

#include "toolkit/TKGestureRecognizer.h"

#include <memory>

// A continuous gesture of two fingers (more are ignored) moving apart or
// together. It begins once the distance between them has changed by more than
// the hysteresis (10 points) since the second went down; scale is that
// distance over the distance at the start, and velocity the scale's change
// per second. It ends when a finger lifts; lifting one before it began fails it.
class TKPinchGestureRecognizer : public TKGestureRecognizer {
public:
    using TKGestureRecognizer::TKGestureRecognizer;

    static constexpr double kHysteresis = 10;

    // 1 until the fingers move.
    double scale() const { return _scale; }
    // Makes the scale read `scale` now (callers set 1 to measure each step from the last).
    void setScale(double scale);
    double velocity() const { return _velocity.perSecond(); }

protected:
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void reset() override;

private:
    // The distance between the two fingers, in screen points.
    double _distance() const;

    // The distance the scale is measured against.
    double _startDistance = 0;
    double _scale = 1;
    VelocitySamples _velocity;
};
