#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RunLoopTimer;
class UserNotificationCenter;

// What a local notification says. Immutable.
class UserNotificationRequest final : public Object {
public:
    // Without a date the request is delivered as soon as it is added.
    UserNotificationRequest(std::string identifier, std::string title, std::string body, Value userInfo,
                            std::optional<Date> triggerDate)
        : _identifier(std::move(identifier)), _title(std::move(title)), _body(std::move(body)),
          _userInfo(std::move(userInfo)), _triggerDate(triggerDate) {}

    const std::string& identifier() const { return _identifier; }
    const std::string& title() const { return _title; }
    const std::string& body() const { return _body; }
    const Value& userInfo() const { return _userInfo; }
    const std::optional<Date>& triggerDate() const { return _triggerDate; }
    std::string description() const override { return "<UserNotificationRequest " + _identifier + ">"; }

private:
    const std::string _identifier;
    const std::string _title;
    const std::string _body;
    const Value _userInfo;
    const std::optional<Date> _triggerDate;
};

using UserNotificationRequestRef = std::shared_ptr<const UserNotificationRequest>;

// A request as it was delivered. Immutable.
class UserNotification final : public Object {
public:
    UserNotification(UserNotificationRequestRef request, Date date) : _request(std::move(request)), _date(date) {}
    const UserNotificationRequestRef& request() const { return _request; }
    const Date& date() const { return _date; }

private:
    const UserNotificationRequestRef _request;
    const Date _date;
};

using UserNotificationRef = std::shared_ptr<const UserNotification>;

// Hears of one centre's deliveries and pending changes, later on the main
// queue.
class UserNotificationCenterObserver {
public:
    virtual ~UserNotificationCenterObserver() = default;
    virtual void userNotificationCenterDidDeliverNotifications(UserNotificationCenter&,
                                                               const std::vector<UserNotificationRef>&) {}
    virtual void userNotificationCenterDidChangePendingNotificationRequests(
        UserNotificationCenter&, const std::vector<UserNotificationRequestRef>&) {}
};

// The local notifications of one application: requests wait until their date
// (on the main run loop's clock), then are delivered: they leave the pending
// list for the delivered one, where they stay until they are removed. Adding a request with the identifier of a pending one replaces it.
// Completions and observer calls come later, in order, on the main queue.
// One centre per bundle identifier, kept by the singleton registry; the
// operations are called on the main thread.
class UserNotificationCenter final : public Object {
public:
    using AddCompletion = std::function<void(const std::optional<std::string>& error)>;
    using PendingCompletion = std::function<void(const std::vector<UserNotificationRequestRef>& requests)>;
    using DeliveredCompletion = std::function<void(const std::vector<UserNotificationRef>& notifications)>;

    static std::shared_ptr<UserNotificationCenter> centerForBundleIdentifier(const std::string& bundleIdentifier);

    explicit UserNotificationCenter(std::string bundleIdentifier);
    ~UserNotificationCenter() override;

    const std::string& bundleIdentifier() const { return _bundleIdentifier; }
    // Held weakly.
    void addObserver(const std::shared_ptr<UserNotificationCenterObserver>& observer) { _observers.add(observer); }
    void removeObserver(const UserNotificationCenterObserver* observer) { _observers.remove(observer); }

    // A request without an identifier is refused (its completion gets the error).
    void addNotificationRequestsWithCompletionHandler(const std::vector<UserNotificationRequestRef>& requests,
                                                      AddCompletion completion);
    void getPendingNotificationRequestsWithCompletionHandler(PendingCompletion completion) const;
    void removePendingNotificationRequestsWithIdentifiers(const std::vector<std::string>& identifiers);
    // In the order they were delivered.
    void getDeliveredNotificationsWithCompletionHandler(DeliveredCompletion completion) const;
    void removeAllDeliveredNotifications();

private:
    struct Pending {
        UserNotificationRequestRef request;
        std::shared_ptr<RunLoopTimer> timer;
    };

    std::vector<UserNotificationRequestRef> _pendingRequests() const;
    void _deliver(const std::vector<UserNotificationRequestRef>& requests);
    void _notifyPendingChanged();
    void _notify(std::function<void(UserNotificationCenterObserver&, UserNotificationCenter&)> call);

    const std::string _bundleIdentifier;
    // In the order they were added.
    std::vector<Pending> _pending;
    std::vector<UserNotificationRef> _delivered;
    ObserverList<UserNotificationCenterObserver> _observers;
};
