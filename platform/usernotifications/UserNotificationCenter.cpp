#include "usernotifications/UserNotificationCenter.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <map>

namespace {

struct CenterTable {
    std::map<std::string, std::shared_ptr<UserNotificationCenter>, std::less<>> centers;
};

} // namespace

std::shared_ptr<UserNotificationCenter>
UserNotificationCenter::centerForBundleIdentifier(const std::string& bundleIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    auto& centers = SharedInstance<CenterTable>::get([] { return std::make_shared<CenterTable>(); })->centers;
    auto& center = centers[bundleIdentifier];
    if (!center) {
        center = std::make_shared<UserNotificationCenter>(bundleIdentifier);
    }
    return center;
}

UserNotificationCenter::UserNotificationCenter(std::string bundleIdentifier)
    : _bundleIdentifier(std::move(bundleIdentifier)) {}

UserNotificationCenter::~UserNotificationCenter() {
    for (const auto& pending : _pending) {
        pending.timer->invalidate();
    }
}

void UserNotificationCenter::addNotificationRequestsWithCompletionHandler(
    const std::vector<UserNotificationRequestRef>& requests, AddCompletion completion) {
    KS_ASSERT_MAIN_THREAD();
    std::optional<std::string> error;
    std::vector<UserNotificationRequestRef> now;
    bool pendingChanged = false;
    for (const auto& request : requests) {
        if (!request || request->identifier().empty()) {
            error = "A notification request needs an identifier";
            continue;
        }
        const auto replaced = std::find_if(_pending.begin(), _pending.end(), [&](const Pending& pending) {
            return pending.request->identifier() == request->identifier();
        });
        if (replaced != _pending.end()) {
            replaced->timer->invalidate();
            _pending.erase(replaced);
            pendingChanged = true;
        }
        const TimeInterval delay =
            request->triggerDate() ? request->triggerDate()->timeIntervalSinceDate(Date::now()) : 0;
        if (delay <= 0) {
            now.push_back(request);
            continue;
        }
        std::weak_ptr<UserNotificationCenter> weakSelf = sharedFromThis<UserNotificationCenter>();
        auto timer = RunLoopTimer::withTimeInterval(delay, false, [weakSelf, request](RunLoopTimer&) {
            if (const auto self = weakSelf.lock()) {
                std::erase_if(self->_pending, [&](const Pending& pending) { return pending.request == request; });
                self->_deliver({request});
                self->_notifyPendingChanged();
            }
        });
        RunLoop::main().addTimerForMode(timer, RunLoopMode::Common);
        _pending.push_back({request, std::move(timer)});
        pendingChanged = true;
    }
    if (completion) {
        DispatchQueue::main()->async([completion = std::move(completion), error] { completion(error); });
    }
    if (!now.empty()) {
        _deliver(now);
    }
    if (pendingChanged) {
        _notifyPendingChanged();
    }
}

void UserNotificationCenter::getPendingNotificationRequestsWithCompletionHandler(PendingCompletion completion) const {
    KS_ASSERT_MAIN_THREAD();
    if (completion) {
        DispatchQueue::main()->async(
            [completion = std::move(completion), requests = _pendingRequests()] { completion(requests); });
    }
}

void UserNotificationCenter::removePendingNotificationRequestsWithIdentifiers(
    const std::vector<std::string>& identifiers) {
    KS_ASSERT_MAIN_THREAD();
    const auto removed = std::erase_if(_pending, [&identifiers](const Pending& pending) {
        const bool listed = std::find(identifiers.begin(), identifiers.end(), pending.request->identifier()) !=
                            identifiers.end();
        if (listed) {
            pending.timer->invalidate();
        }
        return listed;
    });
    if (removed != 0) {
        _notifyPendingChanged();
    }
}

void UserNotificationCenter::getDeliveredNotificationsWithCompletionHandler(DeliveredCompletion completion) const {
    KS_ASSERT_MAIN_THREAD();
    if (completion) {
        DispatchQueue::main()->async(
            [completion = std::move(completion), notifications = _delivered] { completion(notifications); });
    }
}

void UserNotificationCenter::removeAllDeliveredNotifications() {
    KS_ASSERT_MAIN_THREAD();
    _delivered.clear();
}

std::vector<UserNotificationRequestRef> UserNotificationCenter::_pendingRequests() const {
    std::vector<UserNotificationRequestRef> requests;
    for (const auto& pending : _pending) {
        requests.push_back(pending.request);
    }
    return requests;
}

void UserNotificationCenter::_deliver(const std::vector<UserNotificationRequestRef>& requests) {
    std::vector<UserNotificationRef> notifications;
    for (const auto& request : requests) {
        notifications.push_back(std::make_shared<const UserNotification>(request, Date::now()));
    }
    _delivered.insert(_delivered.end(), notifications.begin(), notifications.end());
    _notify([notifications](UserNotificationCenterObserver& observer, UserNotificationCenter& center) {
        observer.userNotificationCenterDidDeliverNotifications(center, notifications);
    });
}

void UserNotificationCenter::_notifyPendingChanged() {
    _notify([requests = _pendingRequests()](UserNotificationCenterObserver& observer, UserNotificationCenter& center) {
        observer.userNotificationCenterDidChangePendingNotificationRequests(center, requests);
    });
}

void UserNotificationCenter::_notify(
    std::function<void(UserNotificationCenterObserver&, UserNotificationCenter&)> call) {
    std::weak_ptr<UserNotificationCenter> weakSelf = sharedFromThis<UserNotificationCenter>();
    DispatchQueue::main()->async([weakSelf, call = std::move(call)] {
        if (const auto self = weakSelf.lock()) {
            self->_observers.enumerate([&](UserNotificationCenterObserver& observer) { call(observer, *self); });
        }
    });
}
