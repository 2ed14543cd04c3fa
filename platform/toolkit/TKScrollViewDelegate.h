#pragma once

#include "graphics/Geometry.h"

#include <memory>

class TKScrollView;

// What a scroll view tells its delegate as it moves. Every method is optional.
//
// A drag reports, in order: will begin dragging, did scroll for each move,
// will end dragging (with the offset it will come to rest at), did end
// dragging; then, when the content still has to move, will begin
// decelerating, did scroll for each frame, and did end decelerating.
class TKScrollViewDelegate {
public:
    virtual ~TKScrollViewDelegate() = default;

    // The content offset changed, for whatever reason.
    virtual void scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) { (void)scrollView; }

    // The finger started moving the content.
    virtual void scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>& scrollView) {
        (void)scrollView;
    }
    // The finger lifted with the content moving at `velocity` (points per
    // millisecond, in the direction the offset grows); the content will come
    // to rest at *targetContentOffset, which the delegate may change (it is
    // kept within the offsets the content allows).
    virtual void scrollViewWillEndDraggingWithVelocityTargetContentOffset(
        const std::shared_ptr<TKScrollView>& scrollView, const Point& velocity, Point* targetContentOffset) {
        (void)scrollView;
        (void)velocity;
        (void)targetContentOffset;
    }
    // `decelerate` is whether the content moves on to its resting offset.
    virtual void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<TKScrollView>& scrollView,
                                                        bool decelerate) {
        (void)scrollView;
        (void)decelerate;
    }

    virtual void scrollViewWillBeginDecelerating(const std::shared_ptr<TKScrollView>& scrollView) {
        (void)scrollView;
    }
    // The content came to rest. Not sent when a touch or a new offset stopped it.
    virtual void scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>& scrollView) {
        (void)scrollView;
    }

    // The content size at a new zoom scale; `proposedSize` (the content size
    // scaled by the change) unless the delegate answers another.
    virtual Size
    scrollViewContentSizeForZoomScaleWithProposedSize(const std::shared_ptr<TKScrollView>& scrollView,
                                                      double scale, const Size& proposedSize) {
        (void)scrollView;
        (void)scale;
        return proposedSize;
    }

    // An animated setContentOffsetAnimated reached its offset.
    virtual void scrollViewDidEndScrollingAnimation(const std::shared_ptr<TKScrollView>& scrollView) {
        (void)scrollView;
    }
};
