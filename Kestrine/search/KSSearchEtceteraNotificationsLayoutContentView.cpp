/*
 * Swaps one hosted view in and out of the hierarchy and stretches it to the bounds at each layout
 * pass. The margins are stored for whoever reads them, and setting them requests a layout.
 */
#include "search/KSSearchEtceteraNotificationsLayoutContentView.h"

void KSSearchEtceteraNotificationsLayoutContentView::setNotificationsView(
    const std::shared_ptr<TKView>& notificationsView) {
    // Without this return, setting the same view again would take it out of the hierarchy and put
    // it back.
    if (_notificationsView == notificationsView) {
        return;
    }
    if (_notificationsView) {
        _notificationsView->removeFromSuperview();
    }
    _notificationsView = notificationsView;
    if (_notificationsView) {
        addSubview(_notificationsView);
    }
    setNeedsLayout();
}

void KSSearchEtceteraNotificationsLayoutContentView::setNotificationListInsetMargins(const EdgeInsets& margins) {
    _notificationListInsetMargins = margins;
    setNeedsLayout();
}

void KSSearchEtceteraNotificationsLayoutContentView::layoutSubviews() {
    TKView::layoutSubviews();
    if (_notificationsView) {
        _notificationsView->setFrame(bounds());
    }
}
