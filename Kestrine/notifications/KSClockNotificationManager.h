#pragma once

#include "foundation/Object.h"
#include "usernotifications/UserNotificationCenter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Posted in process (object: the manager) when alarms or timers of the
// clock fired, with the delivered notifications under KSClockNotificationKey.
inline constexpr std::string_view KSClockAlarmsDidFireNotification = "KSClockAlarmsDidFireNotification";
inline constexpr std::string_view KSClockNotificationKey = "KSClockNotificationKey";
// Posted in process (object: the manager) when the clock's pending requests
// changed, with them under KSClockNotificationRequestssKey.
inline constexpr std::string_view KSClockScheduledNotificationsDidChangeNotification =
    "KSClockScheduledNotificationsDidChangeNotification";
inline constexpr std::string_view KSClockNotificationRequestssKey = "KSClockNotificationRequestssKey";

// The shell's client of the clock application's notification centre: the
// pending alarms drive the status bar's alarm item and the timer shortcut,
// deliveries and changes are announced in the shell, and the shell's snooze
// handling adds and removes requests. Made once at start-up; main thread.
class KSClockNotificationManager final : public Object, public UserNotificationCenterObserver {
public:
    static std::shared_ptr<KSClockNotificationManager> create();

    const std::shared_ptr<UserNotificationCenter>& userNotificationCenter() const { return _userNotificationCenter; }

    // A null request does nothing.
    void addNotificationRequestWithCompletionHandler(const UserNotificationRequestRef& request,
                                                     UserNotificationCenter::AddCompletion completion);
    void getPendingNotificationRequestsWithCompletionHandler(UserNotificationCenter::PendingCompletion completion);
    // None does nothing.
    void removePendingNotificationRequestsWithIdentifier(const std::optional<std::string>& identifier);

    void userNotificationCenterDidDeliverNotifications(UserNotificationCenter& center,
                                                       const std::vector<UserNotificationRef>& notifications) override;
    void userNotificationCenterDidChangePendingNotificationRequests(
        UserNotificationCenter& center, const std::vector<UserNotificationRequestRef>& requests) override;

private:
    void _updateAlarmStatusBarItemForPendingNotificationRequests(
        const std::vector<UserNotificationRequestRef>& requests);
    void _updateTimerShortcutItems();
    // Runs `work` on the main queue while the manager exists.
    void _onMainQueue(std::function<void(KSClockNotificationManager&)> work);

    std::shared_ptr<UserNotificationCenter> _userNotificationCenter;
};
