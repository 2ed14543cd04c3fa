#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <optional>

// A value thrown towards a target: each frame (60 a second, on the main
// queue's clock) the value moves by its velocity and then `boundaryPull` of
// the way left to the target, and the velocity keeps `decelerationFactor`
// of itself, less `friction`; velocity that carries the value past its target,
// or away from it, first gives up `boundaryPull` of itself too, so a fling
// settles instead of holding the value off its target while it decelerates.
// The animation ends on the target once neither moves it more than a
// thousandth a frame, and after ten seconds at the latest.
// A value that reaches a boundary stops there, as if on the target.
class TKDynamicValueAnimation final : public Object {
public:
    using ValueApplier = std::function<void(double value)>;
    using Completion = std::function<void(bool finished)>;

    static constexpr double kFrameInterval = 1.0 / 60;
    static constexpr int kMaximumFrames = 600;
    static constexpr double kSettledDistance = 0.001;

    // `initialVelocity` in units of the value per second.
    TKDynamicValueAnimation(double startValue, double targetValue, double initialVelocity, double boundaryPull,
                            double friction, double decelerationFactor);

    double startValue() const { return _startValue; }
    double targetValue() const { return _targetValue; }
    double initialVelocity() const { return _initialVelocity; }
    bool isRunning() const { return _running; }
    // The value never passes these; set before running.
    void setUpperBoundary(double boundary) { _upperBoundary = boundary; }
    void setLowerBoundary(double boundary) { _lowerBoundary = boundary; }

    // The applier hears every value, the target last; the completion whether
    // the animation ran to its end. Running a running animation does nothing.
    void runWithValueApplierCompletion(ValueApplier applier, Completion completion);
    // Stops a running animation where it is; its completion hears NO.
    void invalidate();

private:
    void _step();
    void _finish(bool finished);

    const double _startValue;
    const double _targetValue;
    const double _initialVelocity;
    const double _boundaryPull;
    const double _friction;
    const double _decelerationFactor;
    double _value = 0;
    double _velocity = 0;
    int _frames = 0;
    bool _running = false;
    std::optional<double> _upperBoundary;
    std::optional<double> _lowerBoundary;
    ValueApplier _applier;
    Completion _completion;
};
