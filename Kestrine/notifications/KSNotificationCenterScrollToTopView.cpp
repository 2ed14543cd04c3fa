#include "notifications/KSNotificationCenterScrollToTopView.h"

#include "base/KSNotifications.h"

#include "foundation/NotificationCenter.h"
#include "toolkit/TKEvent.h"

void KSNotificationCenterScrollToTopView::touchesEndedWithEvent(const TKTouchSet& touches,
                                                                const std::shared_ptr<TKEvent>& event) {
    TKView::touchesEndedWithEvent(touches, event);
    // Lists on screen scroll to their top, as for a tap on the status bar.
    NotificationCenter::defaultCenter()->post(KSApplicationStatusBarWasTappedNotification, event);
}
