#pragma once

#include "toolkit/TKGestureRecognizer.h"

#include <memory>

// A continuous gesture of two fingers (more are ignored) turning about each
// other. It begins once the line between them has turned by more than the
// hysteresis (0.05 radians) since the second went down; rotation is the angle
// turned since then in radians (clockwise on screen is positive), and
// velocity its change per second. It ends when a finger lifts; lifting one
// before it began fails it.
class TKRotationGestureRecognizer : public TKGestureRecognizer {
public:
    using TKGestureRecognizer::TKGestureRecognizer;

    static constexpr double kHysteresis = 0.05;

    // 0 until the fingers turn.
    double rotation() const { return _rotation; }
    // Makes the rotation read `rotation` now (callers set 0 to measure each step from the last).
    void setRotation(double rotation);
    double velocity() const { return _velocity.perSecond(); }

protected:
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void reset() override;

private:
    // The angle of the line from the first finger to the second, in screen space.
    double _angle() const;

    bool _tracking = false;
    // The angle of the line when the rotation was last 0, and the last one
    // seen (so that turning past a half turn keeps counting).
    double _lastAngle = 0;
    double _rotation = 0;
    VelocitySamples _velocity;
};
