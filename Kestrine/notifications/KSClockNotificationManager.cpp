/*
 * Stands between the clock application's user notifications and the shell. Requests are added,
 * read and removed through the notification centre for that application's bundle. What the centre
 * reports back becomes shell notifications, the alarm indicator in the status bar and a refresh of
 * the timer shortcut. These reports move to the main queue before they touch the shell. The
 * pending requests are also read once at creation, so that the indicator does not have to wait for
 * a first change.
 */
#include "notifications/KSClockNotificationManager.h"

#include "base/KSShellServices.h"
#include "notifications/KSNotificationsStatusBarHost.h"

#include "applications/KSApplicationController.h"
#include "base/KSLog.h"

#include "clockservices/ClockTimerManager.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>

namespace {

// Packs the items into an array for a notification's user info. Casting away const copies only the
// pointers, so receivers share the objects with the sender and must treat them as read-only.
template <class T>
Value arrayOf(const std::vector<std::shared_ptr<const T>>& items) {
    Value::Array array;
    for (const auto& item : items) {
        array.emplace_back(std::const_pointer_cast<T>(item));
    }
    return Value(std::move(array));
}

// A request is an alarm only if it has a non-empty string under the alarm key. A value of another
// type or an empty string does not count.
bool isAlarm(const UserNotificationRequestRef& request) {
    const Value& identifier = request->userInfo()[kClockAlarmIdentifierKey];
    return identifier.isString() && !identifier.stringValue().empty();
}

} // namespace

std::shared_ptr<KSClockNotificationManager> KSClockNotificationManager::create() {
    KS_ASSERT_MAIN_THREAD();
    auto manager = std::make_shared<KSClockNotificationManager>();
    manager->_userNotificationCenter = UserNotificationCenter::centerForBundleIdentifier(
        std::string(KSApplicationController::kClockApplicationBundleIdentifier));
    // Observing starts before the pending requests are asked for, so a change that comes between
    // the two steps is not missed.
    manager->_userNotificationCenter->addObserver(manager);
    std::weak_ptr<KSClockNotificationManager> weakManager = manager;
    // The reply holds the manager weakly, and so does the block it queues, so neither keeps the
    // manager alive. This first pass sets only the status bar. It posts no change notification and
    // leaves the timer shortcut alone.
    manager->getPendingNotificationRequestsWithCompletionHandler(
        [weakManager](const std::vector<UserNotificationRequestRef>& requests) {
            if (const auto self = weakManager.lock()) {
                self->_onMainQueue([requests](KSClockNotificationManager& manager) {
                    manager._updateAlarmStatusBarItemForPendingNotificationRequests(requests);
                });
            }
        });
    return manager;
}

std::shared_ptr<KSClockNotificationManager> KSNotificationServices::clockNotificationManager() {
    return _made(_clockNotificationManager, &KSClockNotificationManager::create);
}

void KSClockNotificationManager::addNotificationRequestWithCompletionHandler(
    const UserNotificationRequestRef& request, UserNotificationCenter::AddCompletion completion) {
    // A null request is ignored, and its completion is not called.
    if (request) {
        _userNotificationCenter->addNotificationRequestsWithCompletionHandler({request}, std::move(completion));
    }
}

void KSClockNotificationManager::getPendingNotificationRequestsWithCompletionHandler(
    UserNotificationCenter::PendingCompletion completion) {
    _userNotificationCenter->getPendingNotificationRequestsWithCompletionHandler(std::move(completion));
}

void KSClockNotificationManager::removePendingNotificationRequestsWithIdentifier(
    const std::optional<std::string>& identifier) {
    // No identifier means that nothing is removed, not that everything is.
    if (identifier) {
        _userNotificationCenter->removePendingNotificationRequestsWithIdentifiers({*identifier});
    }
}

void KSClockNotificationManager::userNotificationCenterDidDeliverNotifications(
    UserNotificationCenter&, const std::vector<UserNotificationRef>& notifications) {
    _onMainQueue([notifications](KSClockNotificationManager& manager) {
        NotificationCenter::defaultCenter()->post(
            std::string(KSClockAlarmsDidFireNotification), manager.sharedFromThis<KSClockNotificationManager>(),
            Value{{std::string(KSClockNotificationKey), arrayOf(notifications)}});
    });
}

void KSClockNotificationManager::userNotificationCenterDidChangePendingNotificationRequests(
    UserNotificationCenter&, const std::vector<UserNotificationRequestRef>& requests) {
    _onMainQueue([requests](KSClockNotificationManager& manager) {
        // Listeners hear of the change before the status bar and the shortcut are updated, though
        // all three steps belong to the same block on the main queue.
        NotificationCenter::defaultCenter()->post(
            std::string(KSClockScheduledNotificationsDidChangeNotification),
            manager.sharedFromThis<KSClockNotificationManager>(),
            Value{{std::string(KSClockNotificationRequestssKey), arrayOf(requests)}});
        manager._updateAlarmStatusBarItemForPendingNotificationRequests(requests);
        manager._updateTimerShortcutItems();
    });
}

void KSClockNotificationManager::_updateAlarmStatusBarItemForPendingNotificationRequests(
    const std::vector<UserNotificationRequestRef>& requests) {
    // The whole pending list decides, so one alarm among several other requests is enough. An
    // empty list gives false, which turns the indicator off once the last alarm is gone.
    const bool alarm = std::any_of(requests.begin(), requests.end(), isAlarm);
    KSLogAlarm().info("Update status bar: alarm=%@", alarm ? "YES" : "NO");
    // Without a status bar host the result is dropped and not kept for later. The next call works
    // it out again from its own list.
    if (const auto& statusBar = KSShellServices::current().notifications().notificationsStatusBarHost()) {
        statusBar->setAlarmEnabled(alarm);
    }
}

void KSClockNotificationManager::_updateTimerShortcutItems() {
    ClockTimerManager::updateTimerShortcutItem();
}

// Queues the work even when the caller is already on the main thread, so it does not run inside
// the call. If the manager goes away first, the work is dropped. Work receives the manager as its
// argument and should use that, since capturing a strong pointer would defeat the weak one held
// here.
void KSClockNotificationManager::_onMainQueue(std::function<void(KSClockNotificationManager&)> work) {
    std::weak_ptr<KSClockNotificationManager> weakSelf = sharedFromThis<KSClockNotificationManager>();
    DispatchQueue::main()->async([weakSelf, work = std::move(work)] {
        if (const auto self = weakSelf.lock()) {
            work(*self);
        }
    });
}
