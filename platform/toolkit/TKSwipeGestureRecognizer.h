#pragma once

#include "toolkit/TKGestureRecognizer.h"

#include <memory>

using TKSwipeGestureRecognizerDirection = unsigned long;
constexpr TKSwipeGestureRecognizerDirection TKSwipeGestureRecognizerDirectionRight = 1 << 0;
constexpr TKSwipeGestureRecognizerDirection TKSwipeGestureRecognizerDirectionLeft = 1 << 1;
constexpr TKSwipeGestureRecognizerDirection TKSwipeGestureRecognizerDirectionUp = 1 << 2;
constexpr TKSwipeGestureRecognizerDirection TKSwipeGestureRecognizerDirectionDown = 1 << 3;

// A discrete gesture: numberOfTouchesRequired fingers moving together at
// least minimumDistance in one of the allowed directions (in the view's
// coordinates), within maximumDuration of going down, and straight enough (no
// more than half as far across the direction as along it). Recognized as soon
// as the distance is covered; fails when the time runs out, when the fingers
// get that far some other way, or when they lift first.
class TKSwipeGestureRecognizer : public TKGestureRecognizer {
public:
    using TKGestureRecognizer::TKGestureRecognizer;

    static constexpr double kDefaultMinimumDistance = 50;
    static constexpr TimeInterval kDefaultMaximumDuration = 0.5;

    // Right by default.
    TKSwipeGestureRecognizerDirection direction() const { return _direction; }
    void setDirection(TKSwipeGestureRecognizerDirection direction) { _direction = direction; }
    // At least 1 (1 by default).
    unsigned long numberOfTouchesRequired() const { return _numberOfTouchesRequired; }
    void setNumberOfTouchesRequired(unsigned long touches);
    double minimumDistance() const { return _minimumDistance; }
    void setMinimumDistance(double distance) { _minimumDistance = distance; }
    TimeInterval maximumDuration() const { return _maximumDuration; }
    void setMaximumDuration(TimeInterval duration) { _maximumDuration = duration; }

protected:
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;

private:
    TKSwipeGestureRecognizerDirection _direction = TKSwipeGestureRecognizerDirectionRight;
    unsigned long _numberOfTouchesRequired = 1;
    double _minimumDistance = kDefaultMinimumDistance;
    TimeInterval _maximumDuration = kDefaultMaximumDuration;

    // Where (in the view) and when the required fingers were all down.
    Point _start;
    TimeInterval _startTime = 0;
};
