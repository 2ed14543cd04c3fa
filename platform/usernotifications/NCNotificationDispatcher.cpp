/*
 * Remembers posted notification requests by identifier and passes them, their changes and their
 * withdrawal on to registered destinations. A registration carries two sets of identifiers: those
 * held for a destination that was not ready and those already handed over. Posting sorts the
 * destinations into ready and waiting ones; a later readiness report works off the hold through
 * the same delivery step, and withdrawal clears both. Held entries are looked up in the request
 * map at hand-over, so the map has to be updated before registrations are visited. Actions travel
 * the other way, from a destination through the delegate to the action's runner.
 */
#include "usernotifications/NCNotificationDispatcher.h"

#include <algorithm>
#include <utility>

Logger& NCLogDispatch() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.usernotifications", "Dispatch");
    return logger;
}

NCNotificationDispatcher::NCNotificationDispatcher(std::shared_ptr<NCNotificationAlerting> alertingController)
    : _alertingController(std::move(alertingController)) {}

// Matches by address, not by identifier(), so two destinations with the same identifier can be
// registered side by side. A null pointer matches nothing, because registerDestination refuses
// null, and the callers that pass on an empty destination rely on this.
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
    // The delegate is a cast of this object's own shared pointer, so the dispatcher must already
    // be owned by a std::shared_ptr when the first destination is registered.
    destination->setDelegate(std::dynamic_pointer_cast<NCNotificationDestinationDelegate>(shared_from_this()));
    _registrations.push_back(std::make_shared<Registration>(Registration{destination, true, {}, {}}));
}

void NCNotificationDispatcher::unregisterDestination(const std::shared_ptr<NCNotificationDestination>& destination) {
    auto registration = registrationFor(destination.get());
    if (!registration) {
        return;
    }
    // The local `registration` keeps the destination's record alive until the end of the call. Its
    // held and delivered identifiers go with it, so a destination that registers again starts with
    // both empty.
    destination->setDelegate({});
    std::erase(_registrations, registration);
}

void NCNotificationDispatcher::setDestinationEnabled(const std::shared_ptr<NCNotificationDestination>& destination,
                                                     bool enabled) {
    if (auto registration = registrationFor(destination.get())) {
        // Only the flag changes. What was held or delivered stays recorded, and a disabled
        // destination still hears of changes to and withdrawals of what it was given, since those
        // paths do not look at the flag.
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
    // Stored before any destination is asked, and also when none takes the request. Posting a
    // known identifier again replaces the stored request, so a destination that still holds the
    // identifier will get the newer one.
    _requests[request->notificationIdentifier()] = request;
    std::vector<RegistrationRef> ready;
    std::vector<RegistrationRef> waiting;
    for (const auto& registration : _registrations) {
        if (!registration->enabled || !registration->destination->canReceiveNotificationRequest(request)) {
            continue;
        }
        (registration->destination->isReadyToReceive() ? ready : waiting).push_back(registration);
    }
    // Interception is considered only when some accepting destination would have to wait. The
    // first match in registration order wins, and it is not asked canReceiveNotificationRequest.
    if (!waiting.empty()) {
        const auto interceptor =
            std::find_if(_registrations.begin(), _registrations.end(), [&](const auto& candidate) {
                return candidate->enabled && candidate->destination->isReadyToReceive() &&
                       candidate->destination->interceptsQueueRequest(request);
            });
        if (interceptor != _registrations.end()) {
            NCLogDispatch().log("Destination %{public}@ intercepted request %{public}@",
                                (*interceptor)->destination->identifier(),
                                NCLogDigest(request->notificationIdentifier()));
            // The interceptor may already be among the ready ones; adding it twice would post the
            // request to it twice.
            if (std::find(ready.begin(), ready.end(), *interceptor) == ready.end()) {
                ready.push_back(*interceptor);
            }
            waiting.clear();
        }
    }
    for (const auto& registration : waiting) {
        auto& held = registration->held;
        // An identifier posted again while held keeps its first place. With a and b held, posting
        // a again leaves a, b, and a is later delivered in its newest form.
        if (std::find(held.begin(), held.end(), request->notificationIdentifier()) == held.end()) {
            held.push_back(request->notificationIdentifier());
        }
    }
    deliver(request, ready);
}

void NCNotificationDispatcher::deliver(const NCNotificationRequestRef& request,
                                       const std::vector<RegistrationRef>& registrations) {
    // With nobody to give the request to there is no alert either. This is the usual end of a post
    // whose takers are all waiting; their alert comes with the later delivery.
    if (registrations.empty()) {
        return;
    }
    std::set<std::string> identifiers;
    bool suppressed = false;
    for (const auto& registration : registrations) {
        // Recorded before the hand-over, so that a destination which asks to clear the request
        // from inside postNotificationRequest is found to have it and is told of the withdrawal.
        registration->delivered.insert(request->notificationIdentifier());
        registration->destination->postNotificationRequest(request);
        // A set, so destinations that share an identifier count once in the log line and in what
        // the alerting controller is told.
        identifiers.insert(registration->destination->identifier());
        // One destination that suppresses alerts silences the alert for the whole group. It is
        // asked after it has been given the request.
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
    // A change to an unknown request is treated as a new post, with the holding, interception and
    // alerting that go with it.
    if (known == _requests.end()) {
        postNotificationWithRequest(request);
        return;
    }
    // Replacing the stored request is enough for destinations that still hold the identifier, as
    // they look it up on delivery. The loop below tells those that already have it.
    known->second = request;
    // A copy, since a destination may register or unregister others while it handles the change,
    // which would invalidate iteration over the member.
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
    // The stored request is used from here on, not the caller's, which need only carry the same
    // identifier. It is copied out because erasing the entry would destroy the map's reference to
    // it.
    auto stored = known->second;
    // Forgotten before the destinations are told: if one of them answers by asking to clear the
    // same request, that nested call finds nothing and returns.
    _requests.erase(known);
    _withdrawFromRegistrations(stored, [](const Registration&) { return true; });
    if (_alertingController) {
        _alertingController->killAlertsForNotificationRequest(stored);
    }
}

void NCNotificationDispatcher::destinationDidBecomeReadyToReceiveNotifications(NCNotificationDestination& destination) {
    destinationDidBecomeReadyToReceiveNotificationsPassingTest(destination, [](const NCNotificationRequestRef&) {
        return true;
    });
}

void NCNotificationDispatcher::destinationDidBecomeReadyToReceiveNotificationsPassingTest(
    NCNotificationDestination& destination, const std::function<bool(const NCNotificationRequestRef&)>& test) {
    auto registration = registrationFor(&destination);
    if (!registration) {
        return;
    }
    // Offered in post order while the destination stays ready: one that takes
    // a request and is then busy (a banner) keeps the rest held until its next
    // readiness. A request it no longer accepts is dropped from its hold.
    auto held = std::exchange(registration->held, {});
    for (auto next = held.begin(); next != held.end(); ++next) {
        // A destination may unregister while it is given a request.
        if (registrationFor(&destination) != registration) {
            return;
        }
        if (!destination.isReadyToReceive()) {
            // The rest goes behind whatever the test turned down earlier. With a, b, c held, a
            // refused by the test and the destination busy after b, the new hold is a, c.
            registration->held.insert(registration->held.end(), next, held.end());
            return;
        }
        auto known = _requests.find(*next);
        // Withdrawn while it was held or during this loop, so there is nothing left to deliver.
        if (known == _requests.end()) {
            continue;
        }
        if (!test(known->second)) {
            // Failing the test only postpones a request; it is offered again at the next
            // readiness.
            registration->held.push_back(*next);
        } else if (registration->enabled && destination.canReceiveNotificationRequest(known->second)) {
            deliver(known->second, {registration});
        }
    }
}

void NCNotificationDispatcher::destinationWillPresentNotificationRequest(NCNotificationDestination&,
                                                                         const NCNotificationRequestRef& request,
                                                                         bool suppressAlerts) {
    if (_alertingController && request && !suppressAlerts) {
        _alertingController->alertOnPresentationForNotificationRequest(request);
    }
}

void NCNotificationDispatcher::destinationRequestsClearingNotificationRequest(NCNotificationDestination&,
                                                                              const NCNotificationRequestRef& request) {
    withdrawNotificationWithRequest(request);
}

void NCNotificationDispatcher::destinationRequestsClearingNotificationRequestsInSections(
    NCNotificationDestination&, const std::set<std::string>& sectionIdentifiers) {
    // Collected first, because each withdrawal erases from _requests and would invalidate the
    // iterator of a loop running over it.
    std::vector<NCNotificationRequestRef> cleared;
    for (const auto& [identifier, request] : _requests) {
        if (sectionIdentifiers.contains(request->sectionIdentifier())) {
            cleared.push_back(request);
        }
    }
    for (const auto& request : cleared) {
        withdrawNotificationWithRequest(request);
    }
}

void NCNotificationDispatcher::destinationRequestsClearingNotificationRequestsFromDestinations(
    NCNotificationDestination&, const std::vector<NCNotificationRequestRef>& requests,
    const std::set<std::string>& destinationIdentifiers) {
    for (const auto& request : requests) {
        // An absent request is given the end iterator, so it is skipped in the same way as an
        // unknown one.
        const auto known = request ? _requests.find(request->notificationIdentifier()) : _requests.end();
        if (known == _requests.end()) {
            continue;
        }
        // The request stays in _requests and its alerts are not killed, unlike in a full
        // withdrawal; just the chosen registrations lose it.
        _withdrawFromRegistrations(known->second, [&destinationIdentifiers](const Registration& registration) {
            return destinationIdentifiers.contains(registration.destination->identifier());
        });
    }
}

void NCNotificationDispatcher::_withdrawFromRegistrations(const NCNotificationRequestRef& stored,
                                                          const std::function<bool(const Registration&)>& withdraws) {
    const auto registrations = _registrations;
    for (const auto& registration : registrations) {
        if (!withdraws(*registration)) {
            continue;
        }
        // A request still on hold was never shown there, so dropping the identifier is all that is
        // needed. The destination is told only if the identifier was in its delivered set, and it
        // is taken out before the call so that a nested withdrawal does not tell it twice.
        std::erase(registration->held, stored->notificationIdentifier());
        if (registration->delivered.erase(stored->notificationIdentifier())) {
            registration->destination->withdrawNotificationRequest(stored);
        }
    }
}

void NCNotificationDispatcher::setNotificationSectionSettings(std::vector<NCNotificationSectionSettings> settings) {
    _sectionSettings = std::move(settings);
    // Destinations registered after this call are not sent the settings by it;
    // notificationSectionSettingsForDestination gives them the stored list.
    const auto registrations = _registrations;
    for (const auto& registration : registrations) {
        for (const auto& section : _sectionSettings) {
            registration->destination->updateNotificationSectionSettings(section);
        }
    }
}

std::vector<NCNotificationSectionSettings>
NCNotificationDispatcher::notificationSectionSettingsForDestination(NCNotificationDestination&) const {
    return _sectionSettings;
}

namespace {

// What answers a destination about an action (an absent completion hears
// nothing); none when the action cannot be considered, which has been
// answered NO.
std::function<void(bool)> actionReply(const NCNotificationActionRef& action,
                                      const NCNotificationRequestRef& request,
                                      const std::function<void(bool)>& completion) {
    std::function<void(bool)> reply = [completion](bool answer) {
        if (completion) {
            completion(answer);
        }
    };
    if (!action || !request) {
        NCLogDispatch().error("Refusing an action without action or notification request");
        reply(false);
        return nullptr;
    }
    return reply;
}

} // namespace

void NCNotificationDispatcher::destinationRequestsPermissionToExecuteAction(
    NCNotificationDestination& destination, const NCNotificationActionRef& action,
    const NCNotificationRequestRef& request, const Value& parameters,
    const std::function<void(bool)>& completion) {
    // An empty reply means the refusal has already been sent, so the caller must return without
    // answering again.
    const auto reply = actionReply(action, request, completion);
    if (!reply) {
        return;
    }
    auto delegate = _delegate.lock();
    if (!delegate) {
        reply(true);
        return;
    }
    delegate->dispatcherRequestPermissionToExecuteAction(*this, action, destination, request, parameters,
                                                         reply);
}

void NCNotificationDispatcher::destinationExecutesAction(NCNotificationDestination& destination,
                                                         const NCNotificationActionRef& action,
                                                         const NCNotificationRequestRef& request,
                                                         const Value& parameters,
                                                         const std::function<void(bool)>& completion) {
    const auto reply = actionReply(action, request, completion);
    if (!reply) {
        return;
    }
    auto delegate = _delegate.lock();
    // Asked for now and captured by value, as the runner may start much later, when the delegate
    // gets round to answering. It is 0 without a delegate.
    const std::int64_t origin =
        delegate ? delegate->launchOriginFromDestination(destination.identifier()) : 0;
    // The delegate and the runner may keep these callbacks for a long time. A weak reference lets
    // the dispatcher go away meanwhile; an action not yet started is then answered with false.
    std::weak_ptr<NCNotificationDispatcher> weakSelf = sharedFromThis<NCNotificationDispatcher>();
    auto run = [weakSelf, action, request, parameters, origin, reply](bool proceed) {
        auto self = weakSelf.lock();
        if (!proceed || !self) {
            reply(false);
            return;
        }
        NCLogDispatch().log("Executing action %{public}@ for request %{public}@", action->identifier(),
                            NCLogDigest(request->notificationIdentifier()));
        // Reports to the delegate first and then answers the destination. The delegate is told
        // whatever `ran` says, and if the dispatcher is gone by then the destination still gets
        // its answer.
        auto finish = [weakSelf, action, request, reply](bool ran) {
            if (auto strong = weakSelf.lock()) {
                if (auto delegate = strong->_delegate.lock()) {
                    delegate->dispatcherDidExecuteAction(*strong, action, request);
                }
            }
            reply(ran);
        };
        if (action->actionRunner()) {
            action->actionRunner()->executeAction(action, origin, parameters, finish);
        } else {
            // An action without a runner has nothing to carry out here and counts as having run.
            finish(true);
        }
    };
    if (!delegate) {
        run(true);
        return;
    }
    delegate->dispatcherWillExecuteAction(*this, action, request, parameters, run);
}
