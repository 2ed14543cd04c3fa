/*
 * Runs the ordinary hit test, then climbs the superviews from the view it found to the nearest
 * KSCollectionViewCell, answering null when there is none.
 */
#include "car/KSCarBannerNotificationView.h"

#include "car/KSCollectionViewCell.h"

std::shared_ptr<TKView> KSCarBannerNotificationView::hitTestWithEvent(const Point& point,
                                                                      const std::shared_ptr<TKEvent>& event) {
    for (std::shared_ptr<TKView> view = TKView::hitTestWithEvent(point, event); view; view = view->superview()) {
        if (std::dynamic_pointer_cast<KSCollectionViewCell>(view)) {
            return view;
        }
    }
    return nullptr;
}
