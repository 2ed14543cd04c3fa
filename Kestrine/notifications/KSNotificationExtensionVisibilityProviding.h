#pragma once

#include "usernotifications/NCNotificationRequest.h"

// Something that may show a notification's content extension on screen.
class KSNotificationExtensionVisibilityProviding {
public:
    virtual ~KSNotificationExtensionVisibilityProviding() = default;
    virtual bool isNotificationContentExtensionVisible(const NCNotificationRequestRef& request) const = 0;
};
