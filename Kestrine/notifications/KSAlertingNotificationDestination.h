#pragma once

#include "notifications/KSNotificationExtensionVisibilityProviding.h"

#include "usernotifications/NCNotificationDestination.h"

#include <memory>

class KSNCAlertingController;

// A notification destination that alerts through the shell's alerting
// controller: the notification centre and the cover's lock-screen list.
class KSAlertingNotificationDestination : public NCNotificationDestination,
                                          public KSNotificationExtensionVisibilityProviding {
public:
    virtual std::shared_ptr<KSNCAlertingController> alertingController() const = 0;
    virtual void setAlertingController(const std::shared_ptr<KSNCAlertingController>& controller) = 0;
};
