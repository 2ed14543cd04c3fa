#include "kestrinefoundation/KSFTouchPassThroughView.h"

std::shared_ptr<TKView> KSFTouchPassThroughView::hitTestWithEvent(const Point& point,
                                                                  const std::shared_ptr<TKEvent>& event) {
    std::shared_ptr<TKView> hit = TKView::hitTestWithEvent(point, event);
    return hit.get() == this ? nullptr : hit;
}
