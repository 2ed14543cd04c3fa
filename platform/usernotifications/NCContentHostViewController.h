#pragma once

#include "foundation/Value.h"
#include "graphics/Geometry.h"
#include "viewservices/TKRemoteViewController.h"

#include <functional>
#include <memory>
#include <string>

// What every served view of a notification offers its host.
class NCNotificationContentServiceInterface {
public:
    virtual ~NCNotificationContentServiceInterface() = default;
    // The notification's context (a dictionary), given once on connection.
    virtual void setNotificationContext(const Value& context) = 0;
    virtual Size preferredContentSize() const = 0;
};

// A view of a notification served by a view service (an application's
// notification extension): a remote view that tells the service the
// notification's context when it connects and takes the size the service
// wants. Main thread only.
class NCContentHostViewController : public TKRemoteViewController {
public:
    template <class Host> using Completion = std::function<void(const std::shared_ptr<Host>&)>;

    // The completion hears the connected host, or none when the service
    // cannot serve the class (logged); on a later turn of the main queue.
    static void requestContentViewControllerWithNameBundleIdentifierContextCompletion(
        const std::string& className, const std::string& bundleIdentifier, const Value& context,
        Completion<NCContentHostViewController> completion) {
        _request<NCContentHostViewController>(className, bundleIdentifier, context, std::move(completion));
    }

protected:
    // A host of class `Host`, whose service adopts at least the content interface.
    template <class Host>
    static void _request(const std::string& className, const std::string& bundleIdentifier, const Value& context,
                         Completion<Host> completion) {
        requestViewControllerFromServiceWithBundleIdentifierConnectionHandler<Host>(
            className, bundleIdentifier,
            [className, bundleIdentifier, context, completion = std::move(completion)](
                const std::shared_ptr<Host>& host, const std::shared_ptr<const TKViewServiceError>& error) {
                const bool connected = _didConnect(host, error, className, bundleIdentifier, context);
                if (completion) {
                    completion(connected ? host : nullptr);
                }
            });
    }

private:
    static bool _didConnect(const std::shared_ptr<NCContentHostViewController>& host,
                            const std::shared_ptr<const TKViewServiceError>& error, const std::string& className,
                            const std::string& bundleIdentifier, const Value& context);
};
