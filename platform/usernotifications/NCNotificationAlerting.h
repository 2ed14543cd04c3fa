#pragma once

#include "usernotifications/NCNotificationRequest.h"

#include <set>
#include <string>

// The alerting controller a dispatcher is made with: it decides when a request
// plays its sound and wakes the screen. Called on the main thread.
class NCNotificationAlerting {
public:
    virtual ~NCNotificationAlerting() = default;

    // `destinations`: the identifiers of the destinations the request was delivered to.
    virtual void alertOnPostForNotificationRequestForRequestDestinations(const NCNotificationRequestRef& request,
                                                                         const std::set<std::string>& destinations) = 0;
    virtual void alertOnPresentationForNotificationRequest(const NCNotificationRequestRef& request) = 0;
    virtual void killAlertsForNotificationRequest(const NCNotificationRequestRef& request) = 0;
    virtual void resetAutomaticLockStateForNotificationRequest(const NCNotificationRequestRef& request) = 0;
};
