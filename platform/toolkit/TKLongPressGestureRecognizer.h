#pragma once

#include "toolkit/TKGestureRecognizer.h"

#include <map>
#include <memory>

// A continuous gesture: numberOfTouchesRequired fingers held down for
// minimumPressDuration (measured on the clock from the moment they are all
// down) without moving more than allowableMovement. It begins when the
// duration has passed (at touch-down for a duration of 0), changes as the
// fingers move and ends when one goes up. Before it begins, lifting or moving
// too far, or another finger, fails it. A button of its allowed press types
// held down for the duration is read the same way.
class TKLongPressGestureRecognizer : public TKGestureRecognizer {
public:
    using TKGestureRecognizer::TKGestureRecognizer;

    static constexpr TimeInterval kDefaultMinimumPressDuration = 0.5;
    static constexpr double kDefaultAllowableMovement = 10;

    TimeInterval minimumPressDuration() const { return _minimumPressDuration; }
    void setMinimumPressDuration(TimeInterval duration) { _minimumPressDuration = duration; }
    double allowableMovement() const { return _allowableMovement; }
    void setAllowableMovement(double distance) { _allowableMovement = distance; }
    // At least 1 (1 by default).
    unsigned long numberOfTouchesRequired() const { return _numberOfTouchesRequired; }
    void setNumberOfTouchesRequired(unsigned long touches);

protected:
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void pressesBeganWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void pressesEndedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void pressesCancelledWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void reset() override;

private:
    // Begins now for a duration of 0, else once the duration has passed.
    void _beginAfterMinimumPressDuration();

    TimeInterval _minimumPressDuration = kDefaultMinimumPressDuration;
    double _allowableMovement = kDefaultAllowableMovement;
    unsigned long _numberOfTouchesRequired = 1;

    std::map<const TKTouch*, Point> _downLocations;
    std::shared_ptr<RunLoopTimer> _timer;
};
