/*
 * Receives requests from application clients and turns each into a call on the delegate. A message
 * is checked on arrival: the client's process must have a bundle identifier and the payload value
 * must be of the right type, or the request is logged and dropped. What passes is packed into a
 * closure with copies of the values it needs, and that closure runs later on the main queue. The
 * delegate is held weakly behind a mutex, because it can be set on one thread and read on another.
 */
#include "welkin/WKTKApplicationService.h"

#include "welkin/WKServiceClientAuthenticator.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <utility>

namespace {

// A null badge leaves the key out, but a reply is still sent if the client expects one.
void replyWithBadgeValue(const std::shared_ptr<WKSystemServiceMessage>& message, const Value& badgeValue) {
    message->sendReplyMessageIfExpectedWithPacker([&](Value& reply) {
        if (!badgeValue.isNull()) {
            reply.set(std::string(WKTKApplicationService::kBadgeValueKey), badgeValue);
        }
    });
}

} // namespace

std::shared_ptr<WKTKApplicationService> WKTKApplicationService::sharedInstance() {
    return SharedInstance<WKTKApplicationService>::get(
        [] { return std::make_shared<WKTKApplicationService>(); });
}

std::shared_ptr<WKTKApplicationService> WKTKApplicationService::sharedInstanceIfExists() {
    return SharedInstance<WKTKApplicationService>::ifExists();
}

WKTKApplicationService::WKTKApplicationService()
    : WKSystemServiceFacility(std::string(kIdentifier), DispatchQueue::serial(std::string(kQueueLabel)),
                              WKServiceClientAuthenticator::sharedUIAppClientAuthenticator()) {}

std::shared_ptr<WKTKApplicationServiceDelegate> WKTKApplicationService::delegate() const {
    std::lock_guard lock(_mutex);
    // The caller gets a strong reference, so the delegate stays alive through the call made on it
    // after the lock is released.
    return _delegate.lock();
}

void WKTKApplicationService::setDelegate(const std::shared_ptr<WKTKApplicationServiceDelegate>& delegate) {
    std::lock_guard lock(_mutex);
    _delegate = delegate;
}

void WKTKApplicationService::noteDidReceiveMessageWithTypeFromClient(
    const std::shared_ptr<WKSystemServiceMessage>& message, std::int64_t type,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    using Call =
        std::function<void(WKTKApplicationServiceDelegate&, const std::shared_ptr<WKTKApplicationService>&)>;
    // The application is named by the client's process and not by the payload, so a request acts
    // on the application that sent it.
    const std::optional<std::string>& bundleIdentifier = client->process()->bundleIdentifier();
    if (!bundleIdentifier) {
        WKLogServices().error("Ignoring %@ from %@: the client is no application", message, client);
        return;
    }
    const std::string application = *bundleIdentifier;
    const Value& payload = message->payload();
    Call call;
    switch (static_cast<MessageType>(type)) {
    case MessageType::SetBadgeValue: {
        const Value& badgeValue = payload[kBadgeValueKey];
        // Null passes the check because it is a valid request to clear the badge.
        if (!badgeValue.isNull() && !badgeValue.isNumber() && !badgeValue.isString()) {
            WKLogServices().error("Ignoring the badge %@ of %{public}@: it is neither a number nor a string",
                                  badgeValue, application);
            return;
        }
        // The capture copies the value, although badgeValue is a reference into the payload, since
        // the closure runs after this method has returned.
        call = [badgeValue, application](WKTKApplicationServiceDelegate& delegate, const auto& service) {
            delegate.applicationServiceSetBadgeValueForBundleIdentifier(service, badgeValue, application);
        };
        break;
    }
    case MessageType::GetBadgeValue:
        call = [message, application](WKTKApplicationServiceDelegate& delegate, const auto& service) {
            // The completion holds the message, so the delegate may answer after this call has
            // returned.
            delegate.applicationServiceGetBadgeValueForBundleIdentifierWithCompletion(
                service, application,
                [message](const Value& badgeValue) { replyWithBadgeValue(message, badgeValue); });
        };
        break;
    case MessageType::DeleteAllSnapshots:
        call = [application](WKTKApplicationServiceDelegate& delegate, const auto& service) {
            delegate.applicationServiceDeleteAllSnapshotsForBundleIdentifier(service, application);
        };
        break;
    case MessageType::SetNextWakeDate: {
        const Value& date = payload[kNextWakeDateKey];
        if (!date.isNull() && !date.isDate()) {
            WKLogServices().error("Ignoring the wake date %@ of %{public}@: it is not a date", date,
                                  application);
            return;
        }
        // After the check above the value is a date or null, and null becomes an empty optional,
        // meaning no wake.
        std::optional<Date> nextWakeDate =
            date.isDate() ? std::optional<Date>(date.dateValue()) : std::nullopt;
        call = [nextWakeDate, application](WKTKApplicationServiceDelegate& delegate, const auto& service) {
            delegate.applicationServiceSetNextWakeDateForBundleIdentifier(service, nextWakeDate, application);
        };
        break;
    }
    case MessageType::SuspendApplication:
        call = [application](WKTKApplicationServiceDelegate& delegate, const auto& service) {
            delegate.applicationServiceSuspendApplicationWithBundleIdentifier(service, application);
        };
        break;
    default:
        // Types not listed here go to the base class, and nothing is queued for the delegate.
        WKSystemServiceFacility::noteDidReceiveMessageWithTypeFromClient(message, type, client);
        return;
    }
    auto self = sharedFromThis<WKTKApplicationService>();
    DispatchQueue::main()->async([self, message, call = std::move(call)] {
        // The delegate is looked up when the block runs, not when the message arrived, so one set
        // in between still gets the request. With none, only GetBadgeValue has a client waiting
        // for a reply.
        if (std::shared_ptr<WKTKApplicationServiceDelegate> delegate = self->delegate()) {
            call(*delegate, self);
        } else if (message->type() == static_cast<std::int64_t>(MessageType::GetBadgeValue)) {
            replyWithBadgeValue(message, Value::null());
        }
    });
}
