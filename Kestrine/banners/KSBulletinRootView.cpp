/*
 * Turns a hit on the view itself into no hit; hits on subviews pass through unchanged.
 */
#include "banners/KSBulletinRootView.h"

std::shared_ptr<TKView> KSBulletinRootView::hitTestWithEvent(const Point& point,
                                                             const std::shared_ptr<TKEvent>& event) {
    auto hit = TKView::hitTestWithEvent(point, event);
    return hit.get() == this ? nullptr : hit;
}
