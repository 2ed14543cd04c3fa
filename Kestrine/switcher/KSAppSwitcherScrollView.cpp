/*
 * Measures how fast the switcher's content scrolls and lets a delegate redirect drags. setBounds
 * does the work: while a drag moves the origin it asks the delegate for another one, hands the
 * result to the base class, then records a sample if the offset really moved and enough time has
 * passed. The two velocity methods read that last sample against the clock and record nothing.
 */
#include "switcher/KSAppSwitcherScrollView.h"

#include "foundation/Clock.h"
#include "toolkit/TKPanGestureRecognizer.h"

#include <cmath>

namespace {

double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0;
}

double now() {
    return Clock::current().mediaTime();
}

// Both callers check that more than 0.009 s has passed, so there is no division by zero. 18 points
// in 0.012 s give 18 / 12 = 1.5 points per millisecond.
Point velocityBetween(const Point& from, const Point& to, double elapsed) {
    const double milliseconds = elapsed * 1000;
    return Point{(to.x - from.x) / milliseconds, (to.y - from.y) / milliseconds};
}

} // namespace

void KSAppSwitcherScrollView::setContentOffset(const Point& offset) {
    TKScrollView::setContentOffset(Point{finiteOrZero(offset.x), finiteOrZero(offset.y)});
}

void KSAppSwitcherScrollView::setBounds(const Rect& bounds) {
    const Point before = contentOffset();
    Rect adjusted = bounds;
    if (!isDragging()) {
        _dragStartPoint.reset();
    } else if (bounds.origin != before) {
        if (!_dragStartPoint)
            _dragStartPoint = before;
        if (const auto delegate = _dragDelegate.lock()) {
            const auto self = sharedFromThis<KSAppSwitcherScrollView>();
            const auto pan = panGestureRecognizer();
            const Point offset = delegate->appSwitcherScrollViewAdjustedOffsetForOffsetTranslationStartPointLocationInView(
                *this, bounds.origin, pan->translationInView(self), *_dragStartPoint, pan->locationInView(self));
            if (std::isfinite(offset.x) && std::isfinite(offset.y))
                adjusted.origin = offset;
        }
    }
    TKScrollView::setBounds(adjusted);
    const Point offset = contentOffset();
    if (offset == before)
        return;
    const double time = now();
    const double elapsed = time - _previousScrollTime;
    // A move that comes too soon leaves the previous offset and time alone, so moves 5 and 10 ms
    // after a sample give one new sample over the full 10 ms.
    if (elapsed <= kMinimumSampleInterval)
        return;
    _rawContentOffsetVelocity = velocityBetween(_previousContentOffset, offset, elapsed);
    _previousContentOffset = offset;
    _previousScrollTime = time;
}

Point KSAppSwitcherScrollView::contentOffsetVelocity() const {
    const double elapsed = now() - _previousScrollTime;
    if (elapsed > 0 && 1 / elapsed < kMinimumSampleRate)
        return Point{};
    return _rawContentOffsetVelocity;
}

Point KSAppSwitcherScrollView::contentOffsetVelocityConsideringNextContentOffset(
    const Point& nextOffset) const {
    const double elapsed = now() - _previousScrollTime;
    if (elapsed > kMinimumSampleInterval && elapsed < kMaximumProjectionInterval) {
        return velocityBetween(_previousContentOffset, nextOffset, elapsed);
    }
    return contentOffsetVelocity();
}
