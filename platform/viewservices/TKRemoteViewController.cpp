/*
 * Shows a service's view controller inside a host's remote view. A request creates a connection,
 * which starts the service's process, waits until it runs, makes both controllers and answers the
 * handler. The service lives in its own window, and the remote view displays that window's context
 * and passes on its size and screen. Once connected, the host owns the connection while the
 * connection refers back weakly. Process events arrive on another queue and hop to the main queue
 * before they touch the connection's state, and disconnecting, process exit and the host's
 * destruction all finish in the connection's end method.
 */
#include "viewservices/TKRemoteViewController.h"

#include "viewservices/TKServiceViewController.h"
#include "viewservices/TKViewServiceRegistry.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKDrawingFence.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKLayerHost.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationProcessObserver.h"
#include "welkin/WKProcessAssertion.h"
#include "welkin/WKProcessManager.h"

#include <fmt/format.h>

#include <set>

namespace {

Logger& TKLogViewService() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "ViewService");
    return logger;
}

// Below every window the host shows: the service's content is seen only
// through the remote views that host its context.
constexpr TKWindowLevel kServiceWindowLevel = TKWindowLevelNormal - 4;
constexpr const char* kHostingAssertionReason = "View service hosting";

std::shared_ptr<const TKViewServiceError> makeError(std::string_view domain, std::int64_t code,
                                                    std::string reason) {
    return std::make_shared<TKViewServiceError>(std::string(domain), code, std::move(reason));
}

// The remote view: it shows the service window's context in its place.
class RemoteHostView final : public TKView {
public:
    explicit RemoteHostView(std::weak_ptr<TKRemoteViewController> controller)
        : TKView(Rect{}, std::make_shared<TKLayerHost>()), _controller(std::move(controller)) {}

    // The cast relies on the constructor having given the view a TKLayerHost as its layer.
    TKLayerHost& layerHost() const { return static_cast<TKLayerHost&>(*layer()); }

    void layoutSubviews() override {
        TKView::layoutSubviews();
        if (const auto controller = _controller.lock())
            controller->_remoteViewDidLayout(bounds().size);
    }
    // Entering a window can change the screen while the size stays the same, so the service is
    // placed again here and not just on layout.
    void didMoveToWindow() override {
        TKView::didMoveToWindow();
        if (const auto controller = _controller.lock())
            controller->_remoteViewDidLayout(bounds().size);
    }

private:
    // Weak, because the controller holds this view.
    const std::weak_ptr<TKRemoteViewController> _controller;
};

// The service's own window. It takes a touch only when the event server
// finds it through a remote view (it is the window-server hit-test window).
class ServiceWindow final : public TKWindow {
public:
    using TKWindow::TKWindow;

    bool canBecomeKeyWindow() const override { return false; }

    std::shared_ptr<TKView> hitTestWithEvent(const Point& point,
                                             const std::shared_ptr<TKEvent>& event) override {
        // The window sits at its screen's origin, not where the remote view appears, so a plain
        // hit test would answer for points that have nothing to do with what the user sees.
        const auto dispatcher = TKEventDispatcher::sharedInstanceIfExists();
        if (!dispatcher || dispatcher->_windowServerHitTestWindow().get() != this) {
            return nullptr;
        }
        return TKWindow::hitTestWithEvent(point, event);
    }
};

// The connections still waiting for their service's process: nothing else
// holds them until they connect or fail. A shared instance, so that the
// connections of a finished test go with the rest of its state.
class PendingConnections final : public Object {
public:
    static std::shared_ptr<PendingConnections> sharedInstance() {
        return SharedInstance<PendingConnections>::get([] { return std::make_shared<PendingConnections>(); });
    }
    void hold(const std::shared_ptr<Object>& connection) { _connections.insert(connection); }
    // Erasing a connection that is no longer held does nothing, which matters because a connection
    // that ends before it is connected gets here twice, through _failLater and again at the close
    // of end.
    void release(const std::shared_ptr<Object>& connection) { _connections.erase(connection); }

private:
    std::set<std::shared_ptr<Object>> _connections;
};

} // namespace

// One host's connection to one service controller: it starts the service's
// process, makes the controller in its window once the process runs, holds
// the process awake while connected, and ends when the host disconnects or
// the process ends. While connecting, the pending connections hold it.
class _TKViewServiceConnection final : public Object, public WKApplicationProcessObserver {
public:
    using Maker = std::function<std::shared_ptr<TKRemoteViewController>()>;
    using Handler = std::function<void(const std::shared_ptr<TKRemoteViewController>& controller,
                                       const std::shared_ptr<const TKViewServiceError>& error)>;

    _TKViewServiceConnection(std::string className, std::string serviceBundleIdentifier, Maker maker,
                             Handler handler, Value inputItems)
        : _className(std::move(className)), _serviceBundleIdentifier(std::move(serviceBundleIdentifier)),
          _maker(std::move(maker)), _handler(std::move(handler)), _inputItems(std::move(inputItems)) {}

    // The hold comes first: the requester keeps just a temporary pointer, and the callbacks queued
    // below capture the connection weakly, so without the hold it would be gone before the process
    // runs.
    void start() {
        PendingConnections::sharedInstance()->hold(sharedFromThis<_TKViewServiceConnection>());
        _serviceMaker = TKViewServiceRegistry::sharedInstance()->makerForViewControllerClass(
            _serviceBundleIdentifier, _className);
        _process =
            WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
                _serviceBundleIdentifier, nullptr);
        // The process is checked before the maker, so a bundle that can't be started is reported
        // as ServiceNotFound even when it has no maker registered either.
        if (!_process) {
            _failLater(makeError(TKViewServiceError::kErrorDomain, TKViewServiceError::ServiceNotFound,
                                 fmt::format("no view service {}", _serviceBundleIdentifier)));
            return;
        }
        if (!_serviceMaker) {
            _failLater(makeError(TKViewServiceError::kErrorDomain,
                                 TKViewServiceError::ViewControllerClassNotFound,
                                 fmt::format("{} serves no {}", _serviceBundleIdentifier, _className)));
            return;
        }
        // Observing begins before the launch, so that a launch or exit reported right away is not
        // missed.
        _process->addObserver(
            std::static_pointer_cast<WKProcessObserver>(sharedFromThis<_TKViewServiceConnection>()));
        // A service that runs already is connected at once; one started here
        // once its launch has finished.
        if (_process->isRunning() || !_process->launch()) {
            _connectLaterIfRunning();
        }
    }

    bool isConnected() const { return _phase == Phase::Connected; }
    const std::shared_ptr<TKServiceViewController>& serviceViewController() const { return _service; }
    // Gives 0 outside the connected phase, even though the window object outlives the connection's
    // end.
    std::uint32_t contextId() const { return _window && isConnected() ? _window->_contextId() : 0; }
    // The service draws on the screen its host shows it on (none: where it is).
    void placeService(const Size& size, const std::shared_ptr<TKScreen>& screen) {
        if (!_window || !isConnected())
            return;
        if (screen && screen != _window->screen())
            _window->setScreen(screen);
        _window->setFrame({{0, 0}, size});
    }

    // Ends the connection; the host, when told, hears it on a later turn.
    void end(const std::shared_ptr<const TKViewServiceError>& error, bool tellHost) {
        // Several causes can end one connection, such as a disconnect followed by the process
        // exiting. The first one wins and later calls do nothing.
        if (_phase == Phase::Ended)
            return;
        // The host may let go of this connection while it is told.
        const auto keepAlive = sharedFromThis<_TKViewServiceConnection>();
        const bool wasConnected = _phase == Phase::Connected;
        // The phase changes before anything is called back, so a nested end returns at once and
        // contextId already gives 0 when the host refreshes its layer.
        _phase = Phase::Ended;
        if (_process)
            _process->removeObserver(this);
        if (_assertion)
            _assertion->invalidate();
        _assertion.reset();
        if (wasConnected) {
            TKLogViewService().info("connection to <%@:%@> ended: %@", _serviceBundleIdentifier, _className,
                                    error ? error->description() : std::string("no error"));
            // The service loses its host and its window is hidden and emptied before it is told of
            // the disconnect.
            _service->_hostObject.reset();
            _window->setHidden(true);
            _window->setRootViewController(nullptr);
            _service->_hostDidDisconnect();
            // The host clears its pointer to this connection inside this call, which is what
            // keepAlive guards against. A host under destruction passes false and is not called.
            if (const auto host = _host.lock(); host && tellHost)
                host->_connectionDidEnd(error);
        } else if (_handler) {
            // Not connected yet, so there is no host to tell and the waiting handler gets the
            // error. The error must not be null here, because _failLater logs its description; the
            // one call with a null error comes from a host's destructor, and a host receives its
            // connection only while connecting succeeds.
            _failLater(error);
        }
        _releasePending();
    }

    // Told on the process-event queue.
    void applicationProcessDidLaunch(const std::shared_ptr<WKApplicationProcess>&) override {
        _connectLaterIfRunning();
    }
    void processDidExit(const std::shared_ptr<WKProcess>&) override {
        std::weak_ptr<_TKViewServiceConnection> weakSelf = sharedFromThis<_TKViewServiceConnection>();
        DispatchQueue::main()->async([weakSelf] {
            if (const auto self = weakSelf.lock()) {
                // The phase is read in the main-queue block, not when the exit is reported, since
                // connecting may have finished in between. An exit while connecting reaches the
                // request's handler as ServiceLaunchFailed; after that it reaches the host as
                // ServiceTerminated.
                const bool connected = self->isConnected();
                self->end(connected
                              ? makeError(TKViewServiceError::kInterfaceErrorDomain,
                                          TKViewServiceError::ServiceTerminated,
                                          fmt::format("{} terminated", self->_serviceBundleIdentifier))
                              : makeError(TKViewServiceError::kErrorDomain,
                                          TKViewServiceError::ServiceLaunchFailed,
                                          fmt::format("{} could not start", self->_serviceBundleIdentifier)),
                          true);
            }
        });
    }

private:
    enum class Phase { Connecting, Connected, Ended };

    void _connectLaterIfRunning() {
        std::weak_ptr<_TKViewServiceConnection> weakSelf = sharedFromThis<_TKViewServiceConnection>();
        DispatchQueue::main()->async([weakSelf] {
            if (const auto self = weakSelf.lock())
                self->_connectIfRunning();
        });
    }

    void _connectIfRunning() {
        // Both start and the launch callback can queue this call, so a second run must do nothing.
        // If the process has exited meanwhile, the phase stays Connecting and the block queued by
        // processDidExit reports the failure.
        if (_phase != Phase::Connecting || !_process->isRunning())
            return;
        _service = _serviceMaker();
        if (!_service) {
            end(makeError(TKViewServiceError::kErrorDomain, TKViewServiceError::ViewControllerClassNotFound,
                          fmt::format("{} made no {}", _serviceBundleIdentifier, _className)),
                true);
            return;
        }
        // Set before the controller goes into the window, so the items are there when its view is
        // first shown.
        _service->_extensionInputItemsValue = _inputItems;
        const auto host = _maker();
        host->_serviceBundleIdentifier = _serviceBundleIdentifier;
        host->_serviceViewControllerClassName = _className;
        // From here the host keeps the connection alive, which allows the pending hold to be
        // released below. The connection stores the host weakly, as two strong pointers would keep
        // both alive.
        host->_connection = sharedFromThis<_TKViewServiceConnection>();
        _host = host;
        // The phase must be Connected and the window must exist before _hostServiceContext runs,
        // or the host would read a context id of 0 and its size would be dropped by placeService.
        _phase = Phase::Connected;
        _assertion = std::make_shared<WKProcessAssertion>(_process, kHostingAssertionReason);
        _service->_hostObject = std::static_pointer_cast<Object>(host);
        _window = std::make_shared<ServiceWindow>(Rect{});
        _window->setWindowLevel(kServiceWindowLevel);
        _window->setRootViewController(_service);
        _window->setHidden(false);
        // Does nothing when the host's view is not loaded yet; loadView then makes the same call
        // later.
        host->_hostServiceContext();
        TKLogViewService().info("connected to <%@:%@>", _serviceBundleIdentifier, _className);
        _releasePending();
        // The handler is moved to a local so that it and its captures go away when this returns. A
        // moved-from function has no guaranteed state, hence the explicit null.
        const auto handler = std::move(_handler);
        _handler = nullptr;
        // This connection does not keep the host alive, so a handler that wants the remote view
        // must store the controller. When the host is destroyed, its destructor ends the
        // connection.
        handler(host, nullptr);
    }

    void _releasePending() {
        // Uses ifExists so that a release after the shared instance is gone does not create a new
        // one.
        if (const auto pending = SharedInstance<PendingConnections>::ifExists())
            pending->release(sharedFromThis<_TKViewServiceConnection>());
    }

    // Ends a request that did not connect. The handler moves into the queued block, so it runs at
    // most once, on a later turn and not inside the request call, and needs nothing from the
    // connection, which may be gone by then.
    void _failLater(const std::shared_ptr<const TKViewServiceError>& error) {
        _phase = Phase::Ended;
        TKLogViewService().info("request for <%@:%@> failed: %@", _serviceBundleIdentifier, _className,
                                error->description());
        auto handler = std::move(_handler);
        _handler = nullptr;
        _releasePending();
        DispatchQueue::main()->async([handler = std::move(handler), error] {
            if (handler)
                handler(nullptr, error);
        });
    }

    const std::string _className;
    const std::string _serviceBundleIdentifier;
    const Maker _maker;
    // Set until the request is answered; both the success and the failure path empty it.
    Handler _handler;
    const Value _inputItems;
    TKViewServiceRegistry::ViewControllerMaker _serviceMaker;
    Phase _phase = Phase::Connecting;
    std::shared_ptr<WKApplicationProcess> _process;
    std::shared_ptr<WKProcessAssertion> _assertion;
    std::shared_ptr<TKServiceViewController> _service;
    std::shared_ptr<TKWindow> _window;
    std::weak_ptr<TKRemoteViewController> _host;
};

void TKRemoteViewController::_requestViewController(const std::string& className,
                                                    const std::string& serviceBundleIdentifier, Maker maker,
                                                    UntypedHandler handler, Value inputItems) {
    KS_ASSERT_MAIN_THREAD();
    std::make_shared<_TKViewServiceConnection>(className, serviceBundleIdentifier, std::move(maker),
                                               std::move(handler), std::move(inputItems))
        ->start();
}

TKRemoteViewController::TKRemoteViewController() = default;

TKRemoteViewController::~TKRemoteViewController() {
    // Passes no error and asks not to be told: the host is going away, and its weak pointers no
    // longer lock.
    if (_connection)
        _connection->end(nullptr, false);
}

bool TKRemoteViewController::isConnected() const {
    return _connection && _connection->isConnected();
}

std::shared_ptr<TKServiceViewController> TKRemoteViewController::_serviceViewController() const {
    return isConnected() ? _connection->serviceViewController() : nullptr;
}

void TKRemoteViewController::_reportProxyError(ErrorHandler errorHandler) const {
    if (!errorHandler)
        return;
    // After a connection has ended, its own error says more than the general one, which serves a
    // controller that has no recorded error.
    auto error = _terminationError
                     ? _terminationError
                     : makeError(TKViewServiceError::kErrorDomain, TKViewServiceError::Disconnected,
                                 "the service does not answer");
    DispatchQueue::main()->async([errorHandler = std::move(errorHandler), error] { errorHandler(error); });
}

void TKRemoteViewController::synchronizeAnimationsInActions(const std::function<void()>& actions) {
    // The service draws in this process's commits: what it and the host
    // change inside the actions goes out now, in one commit joined to the
    // turn's system animation fence.
    if (actions)
        actions();
    TKWindowSynchronizeDrawingWithFence(TKDrawingFence::systemAnimationFenceCreatingIfNecessary(true));
}

void TKRemoteViewController::disconnect() {
    if (!isConnected())
        return;
    // The host is told of its own disconnect too: _connectionDidEnd stores this error and
    // viewServiceDidTerminateWithError receives it on a later turn. It also clears _connection, so
    // a second disconnect returns above.
    _connection->end(makeError(TKViewServiceError::kErrorDomain, TKViewServiceError::Disconnected,
                               "the host disconnected"),
                     true);
}

void TKRemoteViewController::viewServiceDidTerminateWithError(
    const std::shared_ptr<const TKViewServiceError>&) {}

void TKRemoteViewController::loadView() {
    setView(std::make_shared<RemoteHostView>(
        std::static_pointer_cast<TKRemoteViewController>(sharedFromThis<TKViewController>())));
    // Covers a view loaded after the connection was made; the opposite order is covered when the
    // connection calls _hostServiceContext itself.
    _hostServiceContext();
}

std::uint32_t TKRemoteViewController::_hostedContextId() const {
    return _connection ? _connection->contextId() : 0;
}

void TKRemoteViewController::_remoteViewDidLayout(const Size& size) {
    if (!_connection)
        return;
    const auto view = viewIfLoaded();
    const auto window = view ? view->window() : nullptr;
    // A remote view of 300 by 200 gives the service window a frame of 300 by 200 at the origin.
    // Outside a window the screen is null, and the service stays on the screen it has.
    _connection->placeService(size, window ? window->screen() : nullptr);
}

void TKRemoteViewController::_hostServiceContext() {
    // Asks for the loaded view so that refreshing the context does not itself force the view to
    // load.
    const auto view = viewIfLoaded();
    if (!view)
        return;
    // The cast depends on loadView having made the view, so a subclass that installs another kind
    // of view would break it. With no live connection the id is 0, which takes the service's
    // context off the layer.
    static_cast<RemoteHostView&>(*view).layerHost().setContextId(_hostedContextId());
    // Sizes reported before the connection was ready were ignored, so the current one is sent
    // again.
    _remoteViewDidLayout(view->bounds().size);
}

void TKRemoteViewController::_connectionDidEnd(const std::shared_ptr<const TKViewServiceError>& error) {
    // The error is stored before the pointer is cleared, so a proxy call made from now on reports
    // why the service went. Clearing the pointer must precede the refresh, which then sets the
    // layer's context id to 0.
    _terminationError = error;
    _connection.reset();
    _hostServiceContext();
    std::weak_ptr<TKRemoteViewController> weakSelf =
        std::static_pointer_cast<TKRemoteViewController>(sharedFromThis<TKViewController>());
    // Deferred so that a subclass's reaction does not run in the middle of the connection's
    // teardown; a host destroyed before that turn is not told.
    DispatchQueue::main()->async([weakSelf, error] {
        if (const auto self = weakSelf.lock())
            self->viewServiceDidTerminateWithError(error);
    });
}
