#include "usernotifications/NCNotificationDispatcher.h"

#include <algorithm>
#include <utility>

Logger& NCLogDispatch() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.usernotifications", "Dispatch");
    return logger;
}

NCNotificationDispatcher::NCNotificationDispatcher(std::shared_ptr<NCNotificationAlerting> alertingController)
    : _alertingController(std::move(alertingController)) {}

NCNotificationDispatcher::RegistrationRef NCNotificationDispatcher::registrationFor(
    const NCNotificationDestination* destination) const {
    auto found = std::find_if(_registrations.begin(), _registrations.end(),
                              [&](const RegistrationRef& r) { return r->destination.get() == destination; });
    return found == _registrations.end() ? nullptr : *found;
}

void NCNotificationDispatcher::registerDestination(const std::shared_ptr<NCNotificationDestination>& destination) {
    if (!destination || registrationFor(destination.get())) {
        return;
    }
    destination->setDelegate(std::dynamic_pointer_cast<NCNotificationDestinationDelegate>(shared_from_this()));
    _registrations.push_back(std::make_shared<Registration>(Registration{destination, true, {}, {}}));
}

void NCNotificationDispatcher::unregisterDestination(const std::shared_ptr<NCNotificationDestination>& destination) {
    auto registration = registrationFor(destination.get());
    if (!registration) {
        return;
    }
    destination->setDelegate({});
    std::erase(_registrations, registration);
}

void NCNotificationDispatcher::setDestinationEnabled(const std::shared_ptr<NCNotificationDestination>& destination,
                                                     bool enabled) {
    if (auto registration = registrationFor(destination.get())) {
        registration->enabled = enabled;
    } else if (destination) {
        NCLogDispatch().error("Ignoring enable of unregistered destination %{public}@", destination->identifier());
    }
}

bool NCNotificationDispatcher::isDestinationRegistered(
    const std::shared_ptr<NCNotificationDestination>& destination) const {
    return registrationFor(destination.get()) != nullptr;
}

bool NCNotificationDispatcher::isDestinationEnabled(
    const std::shared_ptr<NCNotificationDestination>& destination) const {
    auto registration = registrationFor(destination.get());
    return registration && registration->enabled;
}

void NCNotificationDispatcher::postNotificationWithRequest(const NCNotificationRequestRef& request) {
    if (!request) {
        NCLogDispatch().error("Refusing to post an absent notification request");
        return;
    }
    _requests[request->notificationIdentifier()] = request;
    std::vector<RegistrationRef> ready;
    for (const auto& registration : _registrations) {
        if (!registration->enabled || !registration->destination->canReceiveNotificationRequest(request)) {
            continue;
        }
        auto& held = registration->held;
        if (registration->destination->isReadyToReceive()) {
            ready.push_back(registration);
        } else if (std::find(held.begin(), held.end(), request->notificationIdentifier()) == held.end()) {
            held.push_back(request->notificationIdentifier());
        }
    }
    deliver(request, ready);
}

void NCNotificationDispatcher::deliver(const NCNotificationRequestRef& request,
                                       const std::vector<RegistrationRef>& registrations) {
    if (registrations.empty()) {
        return;
    }
    std::set<std::string> identifiers;
    bool suppressed = false;
    for (const auto& registration : registrations) {
        registration->delivered.insert(request->notificationIdentifier());
        registration->destination->postNotificationRequest(request);
        identifiers.insert(registration->destination->identifier());
        suppressed = suppressed || registration->destination->suppressAlerts();
    }
    NCLogDispatch().log("Posted request %{public}@ to %d destinations", NCLogDigest(request->notificationIdentifier()),
                        static_cast<int>(identifiers.size()));
    if (_alertingController && !suppressed) {
        _alertingController->alertOnPostForNotificationRequestForRequestDestinations(request, identifiers);
    }
}

void NCNotificationDispatcher::modifyNotificationWithRequest(const NCNotificationRequestRef& request) {
    if (!request) {
        NCLogDispatch().error("Refusing to modify with an absent notification request");
        return;
    }
    auto known = _requests.find(request->notificationIdentifier());
    if (known == _requests.end()) {
        postNotificationWithRequest(request);
        return;
    }
    known->second = request;
    auto registrations = _registrations;
    for (const auto& registration : registrations) {
        if (registration->delivered.contains(request->notificationIdentifier())) {
            registration->destination->modifyNotificationRequest(request);
        }
    }
}

void NCNotificationDispatcher::withdrawNotificationWithRequest(const NCNotificationRequestRef& request) {
    if (!request) {
        return;
    }
    auto known = _requests.find(request->notificationIdentifier());
    if (known == _requests.end()) {
        return;
    }
    auto stored = known->second;
    _requests.erase(known);
    auto registrations = _registrations;
    for (const auto& registration : registrations) {
        std::erase(registration->held, stored->notificationIdentifier());
        if (registration->delivered.erase(stored->notificationIdentifier())) {
            registration->destination->withdrawNotificationRequest(stored);
        }
    }
    if (_alertingController) {
        _alertingController->killAlertsForNotificationRequest(stored);
    }
}

void NCNotificationDispatcher::destinationDidBecomeReadyToReceiveNotifications(NCNotificationDestination& destination) {
    auto registration = registrationFor(&destination);
    if (!registration) {
        return;
    }
    auto held = std::exchange(registration->held, {});
    for (const auto& identifier : held) {
        // A destination may unregister while it is given a request.
        auto known = _requests.find(identifier);
        if (registrationFor(&destination) != registration || known == _requests.end()) {
            continue;
        }
        deliver(known->second, {registration});
    }
}

void NCNotificationDispatcher::destinationDidPresentNotificationRequest(NCNotificationDestination&,
                                                                        const NCNotificationRequestRef& request) {
    if (_alertingController && request) {
        _alertingController->alertOnPresentationForNotificationRequest(request);
    }
}

void NCNotificationDispatcher::destinationRequestsClearingNotificationRequest(NCNotificationDestination&,
                                                                              const NCNotificationRequestRef& request) {
    withdrawNotificationWithRequest(request);
}
