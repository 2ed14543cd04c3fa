#pragma once

#include "search/KSSearchEtceteraLayoutContentView.h"

#include <memory>

// The notifications page: holds the notification list container's view,
// filling the page, and the margins the list keeps inside it.
class KSSearchEtceteraNotificationsLayoutContentView final : public KSSearchEtceteraLayoutContentView {
public:
    using KSSearchEtceteraLayoutContentView::KSSearchEtceteraLayoutContentView;

    const std::shared_ptr<TKView>& notificationsView() const { return _notificationsView; }
    // The old view leaves its superview; the new one is added.
    void setNotificationsView(const std::shared_ptr<TKView>& notificationsView);
    const EdgeInsets& notificationListInsetMargins() const { return _notificationListInsetMargins; }
    void setNotificationListInsetMargins(const EdgeInsets& margins);

    void layoutSubviews() override;

private:
    std::shared_ptr<TKView> _notificationsView;
    EdgeInsets _notificationListInsetMargins;
};
