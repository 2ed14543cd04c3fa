#pragma once

#include "foundation/Object.h"
#include "usernotifications/NCNotificationDestination.h"

#include <memory>
#include <string>

class KSQuietModeStateAggregator;

// Notifications for the car screen's banners. No car screen can become
// active yet, so there is never a banner source to hand them to: it takes
// every request and forwards none. Main thread.
class KSNotificationLegacyCarDestination final : public Object, public NCNotificationDestination {
public:
    std::string identifier() const override { return NCNotificationDestinationCarPlay; }
    bool canReceiveNotificationRequest(const NCNotificationRequestRef&) const override { return true; }
    void postNotificationRequest(const NCNotificationRequestRef&) override {}
    void modifyNotificationRequest(const NCNotificationRequestRef&) override {}
    void withdrawNotificationRequest(const NCNotificationRequestRef&) override {}

    const std::shared_ptr<KSQuietModeStateAggregator>& quietModeStateAggregator() const {
        return _quietModeStateAggregator;
    }
    void setQuietModeStateAggregator(std::shared_ptr<KSQuietModeStateAggregator> aggregator) {
        _quietModeStateAggregator = std::move(aggregator);
    }

private:
    std::shared_ptr<KSQuietModeStateAggregator> _quietModeStateAggregator;
};
