/*
 * Works out which part of a scroll view's content can be seen, starting from the window's bounds
 * and cutting them down by each clipping ancestor.
 */
#include "usernotifications/NCNotificationListSight.h"

#include "toolkit/TKScrollView.h"
#include "toolkit/TKWindow.h"

Rect NCNotificationListSightOfScrollView(const TKScrollView& scrollView) {
    const Rect bounds = scrollView.bounds();
    const auto window = scrollView.window();
    if (scrollView.clipsToBounds() || !window) {
        return bounds;
    }
    Rect shown = scrollView.convertRectFromView(window->bounds(), window);
    for (auto ancestor = scrollView.superview(); ancestor && ancestor != window; ancestor = ancestor->superview()) {
        if (ancestor->clipsToBounds()) {
            shown = shown.intersection(scrollView.convertRectFromView(ancestor->bounds(), ancestor));
        }
    }
    // The scroll view's own bounds stay included even where an ancestor cuts them off.
    return bounds.unionWith(shown);
}
