#pragma once

#include "foundation/Logger.h"
#include "foundation/Object.h"
#include "usernotifications/NCNotificationAlerting.h"
#include "usernotifications/NCNotificationDestination.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The client log of the notification library: dispatching, destinations, alerting.
Logger& NCLogDispatch();

// Carries notification requests from sources to the registered, enabled
// destinations that accept them, and tells the alerting controller when they
// are posted, presented and withdrawn. Requests are matched by notification
// identifier. A destination that is not ready has its requests held and
// offered again when it reports readiness. Main thread only; make it with
// std::make_shared (it hands itself to its destinations as their delegate).
class NCNotificationDispatcher final : public Object, public NCNotificationDestinationDelegate {
public:
    explicit NCNotificationDispatcher(std::shared_ptr<NCNotificationAlerting> alertingController);

    const std::shared_ptr<NCNotificationAlerting>& alertingController() const { return _alertingController; }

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
    void destinationDidPresentNotificationRequest(NCNotificationDestination& destination,
                                                  const NCNotificationRequestRef& request) override;
    void destinationRequestsClearingNotificationRequest(NCNotificationDestination& destination,
                                                        const NCNotificationRequestRef& request) override;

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

    RegistrationRef registrationFor(const NCNotificationDestination* destination) const;
    // Hands `request` to the given registrations and alerts once for the lot.
    void deliver(const NCNotificationRequestRef& request, const std::vector<RegistrationRef>& registrations);

    std::shared_ptr<NCNotificationAlerting> _alertingController;
    std::vector<RegistrationRef> _registrations;
    std::map<std::string, NCNotificationRequestRef> _requests;
};
