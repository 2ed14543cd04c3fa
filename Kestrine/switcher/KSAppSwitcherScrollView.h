#pragma once

#include "toolkit/TKScrollView.h"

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
    // Every change of the content offset passes through the bounds.
    void setBounds(const Rect& bounds) override;

private:
    Point _previousContentOffset;
    double _previousScrollTime = 0;
    Point _rawContentOffsetVelocity;
};
