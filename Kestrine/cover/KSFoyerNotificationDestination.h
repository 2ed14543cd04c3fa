#pragma once

#include "workspace/KSFoyerParticipating.h"

#include "notifications/KSNotificationExtensionVisibilityProviding.h"

#include "usernotifications/NCNotificationRequest.h"
#include "usernotifications/NCNotificationSectionSettings.h"

#include <memory>

class KSFoyerNotificationDispatcher;

// What receives notification requests on the cover: the two destinations
// behind the cover's dispatcher (the root controller for full-screen cards,
// the main page's content for the list) and the controllers they hand
// requests to. Each keeps a weak reference to the dispatcher, set while the
// dispatcher is active, through which it calls back. Main thread only.
class KSFoyerNotificationDestination : public virtual KSFoyerParticipating,
                                       public KSNotificationExtensionVisibilityProviding {
public:
    virtual void postNotificationRequest(const NCNotificationRequestRef& request) = 0;
    virtual void updateNotificationRequest(const NCNotificationRequestRef& request) = 0;
    virtual void withdrawNotificationRequest(const NCNotificationRequestRef& request) = 0;
    virtual void updateNotificationSectionSettings(const NCNotificationSectionSettings&) {}

    // Where action, clearing and permission requests go; none while the
    // cover's dispatcher is inactive.
    virtual std::shared_ptr<KSFoyerNotificationDispatcher> dispatcher() const { return _dispatcher.lock(); }
    virtual void setDispatcher(const std::shared_ptr<KSFoyerNotificationDispatcher>& dispatcher) {
        _dispatcher = dispatcher;
    }

private:
    std::weak_ptr<KSFoyerNotificationDispatcher> _dispatcher;
};
