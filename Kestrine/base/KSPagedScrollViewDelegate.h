#pragma once

#include "graphics/Geometry.h"

#include <cstdint>

class KSPagedScrollView;

// What a scroll is doing: its mode (0 when nothing scrolls) and the content
// offset at which it began.
struct KSPagedScrollContext {
    std::int64_t mode = 0;
    Point startContentOffset;
};

constexpr std::int64_t KSPagedScrollModeNone = 0;
// The finger moves the pages, and they settle after it lifts.
constexpr std::int64_t KSPagedScrollModeDragging = 1;
// The pages move to an offset that the code asked for.
constexpr std::int64_t KSPagedScrollModeAnimating = 2;

// What a paged scroll view tells its delegate: the drag callbacks, and every
// scroll (drag with its settling, or an animated move) as a begin, steps with
// the scroll context, and an end. Every method is optional.
class KSPagedScrollViewDelegate {
public:
    virtual ~KSPagedScrollViewDelegate() = default;

    virtual void scrollViewWillBeginDragging(KSPagedScrollView&) {}
    virtual void scrollViewWillBeginScrolling(KSPagedScrollView&) {}
    virtual void scrollViewDidScrollWithContext(KSPagedScrollView&, const KSPagedScrollContext&) {}
    // The offset the pages will come to rest at may be changed through `targetContentOffset`.
    virtual void scrollViewWillEndDraggingWithVelocityTargetContentOffset(KSPagedScrollView&, const Point& velocity,
                                                                          Point* targetContentOffset) {
        (void)velocity;
        (void)targetContentOffset;
    }
    virtual void scrollViewDidEndDraggingWillDecelerate(KSPagedScrollView&, bool decelerate) { (void)decelerate; }
    virtual void scrollViewDidEndScrolling(KSPagedScrollView&) {}
};
