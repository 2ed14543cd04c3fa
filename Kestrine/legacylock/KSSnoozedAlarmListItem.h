#pragma once

#include "legacylock/KSAwayListItem.h"

#include "usernotifications/UserNotificationCenter.h"

#include <memory>
#include <optional>

// A row of a snoozed alarm: the clock's pending request that the snooze
// made. It sorts above cards and system alerts and stays through unlock.
class KSSnoozedAlarmListItem final : public KSAwayListItem {
public:
    KSSnoozedAlarmListItem();

    // Whether a clock request comes from a snooze.
    static bool isFromSnooze(const UserNotificationRequest& request);

    const UserNotificationRequestRef& notificationRequest() const { return _notificationRequest; }
    void setNotificationRequest(UserNotificationRequestRef request) {
        _notificationRequest = std::move(request);
    }
    // When the alarm sounds again: the request's trigger date.
    std::optional<Date> fireDate() const;

    Date sortDate() const override { return Date::distantFuture().dateByAddingTimeInterval(2); }
    bool canBeRemovedByUnlock() const override { return false; }
    std::shared_ptr<TKImage> iconImage() const override { return _iconImage; }

private:
    UserNotificationRequestRef _notificationRequest;
    std::shared_ptr<TKImage> _iconImage;
};
