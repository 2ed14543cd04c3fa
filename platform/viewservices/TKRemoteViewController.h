#pragma once

#include "viewservices/TKServiceViewController.h"
#include "viewservices/TKViewServiceError.h"

#include "graphics/Geometry.h"
#include "toolkit/TKViewController.h"

#include <functional>
#include <memory>
#include <string>

class _TKViewServiceConnection;

// A view controller drawn by a view controller of another process, a view
// service. Its view hosts the render context of the service's window (a
// layer host), so the service's views show in its place and the touches that
// land on it go to them.
//
// Connection: a class-level request names the service by its bundle
// identifier and the controller by its class name; it starts the service's
// process when it does not run, and the handler hears, on a later turn of the
// main queue, the new remote view controller (of the class that asked) or an
// error of TKViewServiceError::kErrorDomain.
//
// While connected, the host calls the service through its proxy (the
// service's controller as the service interface), and the service calls the
// host through the host's exported object, this controller. The connection
// ends when the host disconnects (error Disconnected) or the service's
// process ends (error ServiceTerminated of the interface domain); either way
// the controller hears viewServiceDidTerminateWithError, once, on a later
// turn of the main queue. Main thread only.
class TKRemoteViewController : public TKViewController {
public:
    using ErrorHandler = std::function<void(const std::shared_ptr<const TKViewServiceError>& error)>;
    template <class Controller>
    using ConnectionHandler = std::function<void(const std::shared_ptr<Controller>& controller,
                                                 const std::shared_ptr<const TKViewServiceError>& error)>;

    // A remote view of class `Controller` (a subclass, made with
    // std::make_shared) showing `className` of the service.
    template <class Controller>
    static void requestViewControllerFromServiceWithBundleIdentifierConnectionHandler(
        const std::string& className, const std::string& serviceBundleIdentifier,
        ConnectionHandler<Controller> handler) {
        _requestViewController(
            className, serviceBundleIdentifier, [] { return std::make_shared<Controller>(); },
            [handler = std::move(handler)](const std::shared_ptr<TKRemoteViewController>& controller,
                                           const std::shared_ptr<const TKViewServiceError>& error) {
                if (handler)
                    handler(std::static_pointer_cast<Controller>(controller), error);
            });
    }

    TKRemoteViewController();
    ~TKRemoteViewController() override;

    const std::string& serviceBundleIdentifier() const { return _serviceBundleIdentifier; }
    const std::string& serviceViewControllerClassName() const { return _serviceViewControllerClassName; }
    bool isConnected() const;

    // The service's controller as `Interface`; nullptr once disconnected or
    // when the service does not adopt it. The handler form also hears why,
    // on a later turn of the main queue, when there is no proxy to give.
    template <class Interface> std::shared_ptr<Interface> serviceViewControllerProxy() const {
        return std::dynamic_pointer_cast<Interface>(_serviceViewController());
    }
    template <class Interface>
    std::shared_ptr<Interface> serviceViewControllerProxyWithErrorHandler(ErrorHandler errorHandler) const {
        auto proxy = serviceViewControllerProxy<Interface>();
        if (!proxy)
            _reportProxyError(std::move(errorHandler));
        return proxy;
    }

    // Runs `actions` with the service's drawing in the same commit as the
    // host's, so that both animate together: their changes are committed
    // right after, synchronized with the turn's system animation fence.
    void synchronizeAnimationsInActions(const std::function<void()>& actions);

    // Ends the connection; the termination callback follows. Nothing when
    // not connected.
    void disconnect();

    // The connection ended (see the class comment); the base does nothing.
    virtual void viewServiceDidTerminateWithError(const std::shared_ptr<const TKViewServiceError>& error);

    // The size the service would like its view to have.
    const Size& preferredContentSize() const { return _preferredContentSize; }
    void setPreferredContentSize(const Size& size) { _preferredContentSize = size; }

    // A view that hosts the service window's context; the service's window
    // follows its size.
    void loadView() override;

    // The service window's render context; 0 when not connected.
    std::uint32_t _hostedContextId() const;
    // For the view: the service's window takes the view's size, and the screen of
    // the window the view is in.
    void _remoteViewDidLayout(const Size& size);

private:
    friend class _TKViewServiceConnection;
    friend class TKApplicationExtension;

    using Maker = std::function<std::shared_ptr<TKRemoteViewController>()>;
    using UntypedHandler = std::function<void(const std::shared_ptr<TKRemoteViewController>& controller,
                                              const std::shared_ptr<const TKViewServiceError>& error)>;
    // `inputItems` go to the service's controller (an extension's).
    static void _requestViewController(const std::string& className,
                                       const std::string& serviceBundleIdentifier, Maker maker,
                                       UntypedHandler handler, Value inputItems = Value());

    std::shared_ptr<TKServiceViewController> _serviceViewController() const;
    void _reportProxyError(ErrorHandler errorHandler) const;
    // For the connection: it has ended for `error`.
    void _connectionDidEnd(const std::shared_ptr<const TKViewServiceError>& error);
    void _hostServiceContext();

    std::string _serviceBundleIdentifier;
    std::string _serviceViewControllerClassName;
    std::shared_ptr<_TKViewServiceConnection> _connection;
    std::shared_ptr<const TKViewServiceError> _terminationError;
    Size _preferredContentSize;
};
