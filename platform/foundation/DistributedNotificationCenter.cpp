/*
 * Keeps a table of observers and passes each accepted post to those whose name and object match.
 * Posting selects the receivers under the lock, then hands one task per receiver to that
 * observer's own queue. Registrations are shared between the table and the tasks under way, so a
 * removal can take effect while tasks still wait.
 */
#include "foundation/DistributedNotificationCenter.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <atomic>
#include <utility>
#include <vector>

namespace {

const Logger& notificationsLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.foundation", "Notifications");
    return logger;
}

} // namespace

struct DistributedNotificationCenter::Registration {
    std::string name;
    std::string object; // empty: any object
    std::shared_ptr<Executor> queue;
    Handler handler;
    // Set under the center's mutex but read by queued tasks without it, hence atomic.
    std::atomic<bool> removed{false};
};

std::shared_ptr<DistributedNotificationCenter> DistributedNotificationCenter::sharedInstance() {
    return SharedInstance<DistributedNotificationCenter>::get(
        [] { return std::make_shared<DistributedNotificationCenter>(); });
}

int DistributedNotificationCenter::addObserver(const std::string& name, std::string object,
                                               std::shared_ptr<Executor> queue, Handler handler) {
    KS_PARAMETER_ASSERT(!name.empty());
    KS_PARAMETER_ASSERT(queue != nullptr);
    KS_PARAMETER_ASSERT(handler != nullptr);
    auto registration = std::make_shared<Registration>();
    registration->name = name;
    registration->object = std::move(object);
    registration->queue = std::move(queue);
    registration->handler = std::move(handler);
    std::lock_guard lock(_mutex);
    // Taken under the lock, so two threads adding at once cannot get the same token.
    const int token = _nextToken++;
    _registrations.emplace(token, std::move(registration));
    return token;
}

bool DistributedNotificationCenter::removeObserver(int token) {
    std::lock_guard lock(_mutex);
    const auto position = _registrations.find(token);
    if (position == _registrations.end()) {
        return false;
    }
    // Erasing alone would not stop tasks already queued, which hold their own reference; the flag
    // makes them skip the handler. A handler that is already running is not waited for.
    position->second->removed = true;
    _registrations.erase(position);
    return true;
}

bool DistributedNotificationCenter::post(std::string_view name, std::string_view object, Value userInfo) {
    if (name.empty() || name.size() > kMaximumStringLength || object.size() > kMaximumStringLength) {
        notificationsLog().error("Refused a distributed notification: its name or object is empty or too long "
                                 "(%{public}lu and %{public}lu bytes)",
                                 name.size(), object.size());
        return false;
    }
    std::vector<std::shared_ptr<Registration>> receivers;
    {
        std::lock_guard lock(_mutex);
        for (const auto& [token, registration] : _registrations) {
            // An observer for object "a" receives posts from "a" only; one with an empty object
            // receives them all, including posts that name no object.
            if (registration->name == name && (registration->object.empty() || registration->object == object)) {
                receivers.push_back(registration);
            }
        }
    }
    if (receivers.empty()) {
        // True means the post was accepted, not that someone received it.
        return true;
    }
    // All receivers share this one const copy, which owns its strings because the caller's views
    // may be gone when the tasks run.
    const auto notification = std::make_shared<const DistributedNotification>(
        DistributedNotification{std::string(name), std::string(object), std::move(userInfo)});
    // The lock is released by now, so a handler can add or remove observers even if its queue runs
    // the task at once.
    for (const auto& registration : receivers) {
        registration->queue->async([registration, notification] {
            if (!registration->removed) {
                registration->handler(*notification);
            }
        });
    }
    return true;
}
