#pragma once

#include "toolkit/TKScrollView.h"

#include <memory>
#include <optional>

class KSAppSwitcherScrollView;

// Rewrites the offsets a drag of the switcher's scroll view proposes, so that
// content moving at several speeds stays under the finger.
class KSAppSwitcherScrollViewDragDelegate {
public:
    virtual ~KSAppSwitcherScrollViewDragDelegate() = default;
    // `offset` is what the finger would move the content to, `translation` the
    // finger's since the drag began, `startPoint` the offset it began at and
    // `locationInView` the finger in the scroll view; the content goes to the
    // answer (a non-finite one is ignored).
    virtual Point appSwitcherScrollViewAdjustedOffsetForOffsetTranslationStartPointLocationInView(
        KSAppSwitcherScrollView& scrollView, const Point& offset, const Point& translation, const Point& startPoint,
        const Point& locationInView) = 0;
};

// The switchers' scroll view: it measures how fast its content moves. Each
// move of the content offset more than 9 ms after the last one recorded gives a
// velocity sample, in points per millisecond; a sample older than 0.2 s reads
// as standing still. An offset that is not a finite number is taken as 0.
class KSAppSwitcherScrollView : public TKScrollView {
public:
    static constexpr double kMinimumSampleInterval = 0.009;
    static constexpr double kMinimumSampleRate = 5;
    // How long after the last sample a next offset still projects a velocity, in seconds.
    static constexpr double kMaximumProjectionInterval = 5;

    using TKScrollView::TKScrollView;

    Point contentOffsetVelocity() const;
    // The velocity the content would have if it moved to `nextOffset` now.
    Point contentOffsetVelocityConsideringNextContentOffset(const Point& nextOffset) const;

    // A coordinate that is not a finite number is taken as 0.
    void setContentOffset(const Point& offset);
    // Every change of the content offset passes through the bounds; while a
    // drag moves it, the drag delegate may move it elsewhere.
    void setBounds(const Rect& bounds) override;

    // Held weakly.
    void setDragDelegate(const std::shared_ptr<KSAppSwitcherScrollViewDragDelegate>& delegate) {
        _dragDelegate = delegate;
    }

private:
    std::weak_ptr<KSAppSwitcherScrollViewDragDelegate> _dragDelegate;
    // The offset the drag under way began at.
    std::optional<Point> _dragStartPoint;
    Point _previousContentOffset;
    double _previousScrollTime = 0;
    Point _rawContentOffsetVelocity;
};
