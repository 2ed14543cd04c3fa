/*
 * Fetches the clock's icon once, at construction, but reads the fire date from the held request on
 * each call, so a replaced request counts at once.
 */
#include "legacylock/KSSnoozedAlarmListItem.h"

#include "applications/KSApplicationController.h"

#include "clockservices/ClockTimerManager.h"

KSSnoozedAlarmListItem::KSSnoozedAlarmListItem()
    : _iconImage(KSAwayListItemIconForBundleIdentifier(
          std::string(KSApplicationController::kClockApplicationBundleIdentifier))) {}

bool KSSnoozedAlarmListItem::isFromSnooze(const UserNotificationRequest& request) {
    const Value& flag = request.userInfo()[kClockAlarmIsFromSnoozeKey];
    // A flag that does not read as a boolean counts as false.
    return flag.asBool().value_or(false);
}

std::optional<Date> KSSnoozedAlarmListItem::fireDate() const {
    return _notificationRequest ? _notificationRequest->triggerDate() : std::nullopt;
}
