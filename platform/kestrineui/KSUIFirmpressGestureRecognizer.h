#pragma once

#include "foundation/Date.h"
#include "graphics/Geometry.h"
#include "toolkit/TKGestureRecognizer.h"

#include <memory>

// A press of one finger that may grow firm. It begins once the finger presses
// at all (kBeginForce), changes with every move and every change of force,
// and ends when the finger lifts; a second finger, or a finger that moves
// more than kAllowableMovement before the press began, fails it, and a finger
// that lifts without pressing leaves it failed too, so ordinary taps and long
// presses are its view's. The press is firm once its force has reached
// kFirmpressForce; it stays firm until the finger lifts. Forces run from 0
// (resting) to 1 (as hard as the screen reads). Main thread only.
class KSUIFirmpressGestureRecognizer : public TKGestureRecognizer {
public:
    static constexpr double kBeginForce = 0.05;
    static constexpr double kFirmpressForce = 0.5;
    static constexpr double kAllowableMovement = 10;

    using TKGestureRecognizer::TKGestureRecognizer;

    // How hard the finger presses now; 0 with no finger down.
    double touchForce() const { return _force; }
    // How fast the force changes, in force per second: 0 once it has rested
    // for the samples' window.
    double touchForceVelocity() const;
    // How hard the press is on its way to firm: 0 to 1.
    double firmpressProgress() const;
    bool firmpressCompleted() const { return _firmpressCompleted; }
    // Since the finger went down; 0 with none down.
    TimeInterval pressDuration() const;

    void reset() override;

protected:
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;

private:
    std::shared_ptr<TKTouch> _touch;
    Point _downLocation;
    TimeInterval _downTime = 0;
    double _force = 0;
    VelocitySamples _forceSamples;
    TimeInterval _lastForceSampleTime = 0;
    bool _firmpressCompleted = false;
};
