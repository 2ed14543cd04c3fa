#pragma once

#include "toolkit/TKGestureRecognizer.h"

// Takes any touch sequence for itself without cancelling the touches in its
// view: it begins once a moved touch is more than 16 points from where the
// sequence went down, changes on further moves, and ends when the touches
// end (so a tap is recognised at lift). A cancelled sequence fails it.
class KSSwallowingGestureRecognizer final : public TKGestureRecognizer {
public:
    static constexpr double kMovementThreshold = 16;

    KSSwallowingGestureRecognizer();
    KSSwallowingGestureRecognizer(std::shared_ptr<const void> target, Action action);

    // Where the last touch sequence went down, in the recognizer's view (its window without one).
    const Point& initialLocation() const { return _initialLocation; }

protected:
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void reset() override;

private:
    Point _initialLocation;
};
