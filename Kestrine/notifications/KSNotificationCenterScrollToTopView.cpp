#include "notifications/KSNotificationCenterScrollToTopView.h"

#include "core/Kestrine.h"

void KSNotificationCenterScrollToTopView::touchesEndedWithEvent(const TKTouchSet& touches,
                                                                const std::shared_ptr<TKEvent>& event) {
    TKView::touchesEndedWithEvent(touches, event);
    if (const auto app = KSApp()) {
        app->handleStatusBarTapWithEvent(event);
    }
}
