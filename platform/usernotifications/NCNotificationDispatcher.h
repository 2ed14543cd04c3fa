#pragma once

#include "foundation/Logger.h"
#include "foundation/Object.h"
#include "usernotifications/NCNotificationAlerting.h"
#include "usernotifications/NCNotificationDestination.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The client log of the notification library: dispatching, destinations, alerting.
Logger& NCLogDispatch();

class NCNotificationDispatcher;

// The dispatcher's owner: it decides whether and how a notification action
// may run. Called on the main thread.
class NCNotificationDispatcherDelegate {
public:
    using Completion = std::function<void(bool)>;
    virtual ~NCNotificationDispatcherDelegate() = default;

    // `completion` hears whether the action may run.
    virtual void dispatcherRequestPermissionToExecuteAction(NCNotificationDispatcher& dispatcher,
                                                            const NCNotificationActionRef& action,
                                                            const NCNotificationDestination& destination,
                                                            const NCNotificationRequestRef& request,
                                                            const Value& parameters,
                                                            const Completion& completion) = 0;
    // Just before the action runs; `completion` hears whether the dispatcher
    // is to run its runner now.
    virtual void dispatcherWillExecuteAction(NCNotificationDispatcher& dispatcher,
                                             const NCNotificationActionRef& action,
                                             const NCNotificationRequestRef& request, const Value& parameters,
                                             const Completion& completion) = 0;
    virtual void dispatcherDidExecuteAction(NCNotificationDispatcher& dispatcher,
                                            const NCNotificationActionRef& action,
                                            const NCNotificationRequestRef& request) = 0;
    // The origin an action runner is told for an action chosen in the
    // destination with this identifier.
    virtual std::int64_t launchOriginFromDestination(const std::string& destinationIdentifier) = 0;
};

// Carries notification requests from sources to the registered, enabled
// destinations that accept them, and tells the alerting controller when they
// are posted, presented and withdrawn. Requests are matched by notification
// identifier. A destination that is not ready has its requests held and
// offered again when it reports readiness, unless a ready, enabled
// destination intercepts the request: then that destination gets it (also
// one that would not have taken it) and nothing is held for the others. Main thread only; make it with
// std::make_shared (it hands itself to its destinations as their delegate).
class NCNotificationDispatcher final : public Object, public NCNotificationDestinationDelegate {
public:
    explicit NCNotificationDispatcher(std::shared_ptr<NCNotificationAlerting> alertingController);

    const std::shared_ptr<NCNotificationAlerting>& alertingController() const { return _alertingController; }
    std::weak_ptr<NCNotificationDispatcherDelegate> delegate() const { return _delegate; }
    void setDelegate(std::weak_ptr<NCNotificationDispatcherDelegate> delegate) {
        _delegate = std::move(delegate);
    }

    // Registering a registered destination again changes nothing. A newly
    // registered destination is enabled.
    void registerDestination(const std::shared_ptr<NCNotificationDestination>& destination);
    void unregisterDestination(const std::shared_ptr<NCNotificationDestination>& destination);
    void setDestinationEnabled(const std::shared_ptr<NCNotificationDestination>& destination, bool enabled);
    bool isDestinationRegistered(const std::shared_ptr<NCNotificationDestination>& destination) const;
    bool isDestinationEnabled(const std::shared_ptr<NCNotificationDestination>& destination) const;

    void postNotificationWithRequest(const NCNotificationRequestRef& request);
    void modifyNotificationWithRequest(const NCNotificationRequestRef& request);
    void withdrawNotificationWithRequest(const NCNotificationRequestRef& request);

    void destinationDidBecomeReadyToReceiveNotifications(NCNotificationDestination& destination) override;
    void destinationDidBecomeReadyToReceiveNotificationsPassingTest(
        NCNotificationDestination& destination,
        const std::function<bool(const NCNotificationRequestRef&)>& test) override;
    void destinationWillPresentNotificationRequest(NCNotificationDestination& destination,
                                                   const NCNotificationRequestRef& request,
                                                   bool suppressAlerts) override;
    void destinationRequestsClearingNotificationRequest(NCNotificationDestination& destination,
                                                        const NCNotificationRequestRef& request) override;
    void destinationRequestsClearingNotificationRequestsInSections(
        NCNotificationDestination& destination, const std::set<std::string>& sectionIdentifiers) override;
    // Only the named destinations let the requests go; the dispatcher keeps
    // them for the others.
    void destinationRequestsClearingNotificationRequestsFromDestinations(
        NCNotificationDestination& destination, const std::vector<NCNotificationRequestRef>& requests,
        const std::set<std::string>& destinationIdentifiers) override;
    // The settings of every section, given to each destination as they change.
    void setNotificationSectionSettings(std::vector<NCNotificationSectionSettings> settings);
    std::vector<NCNotificationSectionSettings>
    notificationSectionSettingsForDestination(NCNotificationDestination& destination) const override;
    // Without a delegate an action may run, and runs at once.
    void destinationRequestsPermissionToExecuteAction(NCNotificationDestination& destination,
                                                      const NCNotificationActionRef& action,
                                                      const NCNotificationRequestRef& request,
                                                      const Value& parameters,
                                                      const std::function<void(bool)>& completion) override;
    // The delegate's will-execute answer decides whether the action's runner
    // runs; `completion` hears whether it ran.
    void destinationExecutesAction(NCNotificationDestination& destination,
                                   const NCNotificationActionRef& action,
                                   const NCNotificationRequestRef& request, const Value& parameters,
                                   const std::function<void(bool)>& completion) override;

private:
    struct Registration {
        std::shared_ptr<NCNotificationDestination> destination;
        bool enabled = true;
        // Notification identifiers held while the destination was not ready, in post order.
        std::vector<std::string> held;
        // Notification identifiers the destination has been given.
        std::set<std::string> delivered;
    };

    // Registrations are shared so that a destination may register or unregister
    // others while it is being given a request.
    using RegistrationRef = std::shared_ptr<Registration>;
    // Takes the stored request back from the registrations `withdraws` picks.
    void _withdrawFromRegistrations(const NCNotificationRequestRef& stored,
                                    const std::function<bool(const Registration&)>& withdraws);

    RegistrationRef registrationFor(const NCNotificationDestination* destination) const;
    // Hands `request` to the given registrations and alerts once for the lot.
    void deliver(const NCNotificationRequestRef& request, const std::vector<RegistrationRef>& registrations);

    std::shared_ptr<NCNotificationAlerting> _alertingController;
    std::weak_ptr<NCNotificationDispatcherDelegate> _delegate;
    std::vector<RegistrationRef> _registrations;
    std::map<std::string, NCNotificationRequestRef> _requests;
    std::vector<NCNotificationSectionSettings> _sectionSettings;
};
