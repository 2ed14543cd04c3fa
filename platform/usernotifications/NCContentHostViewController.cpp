/*
 * Settles a new connection for _request: the service is given its context before it is asked for
 * its size, and the returned bool decides whether the completion gets the host or null.
 */
#include "usernotifications/NCContentHostViewController.h"

#include "usernotifications/NCNotificationDispatcher.h"

bool NCContentHostViewController::_didConnect(const std::shared_ptr<NCContentHostViewController>& host,
                                              const std::shared_ptr<const TKViewServiceError>& error,
                                              const std::string& className, const std::string& bundleIdentifier,
                                              const Value& context) {
    const auto service =
        host && !error ? host->serviceViewControllerProxy<NCNotificationContentServiceInterface>() : nullptr;
    if (!service) {
        NCLogDispatch().error("No notification content %{public}@ from %{public}@: %@", className, bundleIdentifier,
                              error ? error->description() : std::string("not served"));
        // A host can be present here without an error, when no proxy for the content interface
        // came back; it is disconnected because the completion will get null.
        if (host) {
            host->disconnect();
        }
        return false;
    }
    service->setNotificationContext(context);
    host->setPreferredContentSize(service->preferredContentSize());
    return true;
}
