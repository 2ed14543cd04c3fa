#pragma once

#include "toolkit/TKGestureRecognizer.h"

#include <limits>
#include <map>
#include <memory>
#include <vector>

// A discrete gesture: numberOfTapsRequired taps, each of
// numberOfTouchesRequired fingers down together and up again. It fails when a
// finger moves more than allowableMovement from where it went down (or a
// later tap lands that far from the first), when the next tap does not go down
// within maximumIntervalBetweenSuccessiveTaps of the last one going up, when a
// tap is held longer than maximumSingleTapDuration, when more fingers come
// than required, and when a tap comes beyond the taps required (so a single-tap
// recognizer that waits for a double tap to fail fails on the second tap).
// It recognizes when the last tap goes up; its location is where the tap was.
// Presses of a button of its allowed press types count as taps in the same
// way (without the touch and distance rules).
class TKTapGestureRecognizer : public TKGestureRecognizer {
public:
    using TKGestureRecognizer::TKGestureRecognizer;

    static constexpr TimeInterval kDefaultMaximumIntervalBetweenSuccessiveTaps = TKTouchMultipleTapInterval;
    static constexpr double kDefaultAllowableMovement = TKTouchMultipleTapDistance;

    // At least 1 (1 by default).
    unsigned long numberOfTapsRequired() const { return _numberOfTapsRequired; }
    void setNumberOfTapsRequired(unsigned long taps);
    unsigned long numberOfTouchesRequired() const { return _numberOfTouchesRequired; }
    void setNumberOfTouchesRequired(unsigned long touches);

    double allowableMovement() const { return _allowableMovement; }
    void setAllowableMovement(double distance) { _allowableMovement = distance; }
    TimeInterval maximumIntervalBetweenSuccessiveTaps() const { return _maximumInterval; }
    void setMaximumIntervalBetweenSuccessiveTaps(TimeInterval interval) { _maximumInterval = interval; }
    // Unlimited by default.
    TimeInterval maximumSingleTapDuration() const { return _maximumSingleTapDuration; }
    void setMaximumSingleTapDuration(TimeInterval duration) { _maximumSingleTapDuration = duration; }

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
    void _failAfter(TimeInterval delay);
    // A tap or press that went up: recognizes on the last one required,
    // otherwise waits for the next.
    void _noteTapCompleted();

    unsigned long _numberOfTapsRequired = 1;
    unsigned long _numberOfTouchesRequired = 1;
    double _allowableMovement = kDefaultAllowableMovement;
    TimeInterval _maximumInterval = kDefaultMaximumIntervalBetweenSuccessiveTaps;
    TimeInterval _maximumSingleTapDuration = std::numeric_limits<TimeInterval>::infinity();

    unsigned long _tapsCompleted = 0;
    // The most fingers down together in the tap going on.
    unsigned long _touchesInTap = 0;
    std::map<const TKTouch*, Point> _downLocations;
    // Where the first tap's fingers went down: later taps must land near one.
    std::vector<Point> _firstTapLocations;
    std::shared_ptr<RunLoopTimer> _timer;
};
