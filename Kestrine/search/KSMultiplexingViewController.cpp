/*
 * Connects one host's life cycle to the isolation tank of its identifier. Loading the view
 * registers the content if needed, then the host as a requester, and installs the host view the
 * tank hands out; destruction undoes the registration. In between, appearance, window and size
 * changes are passed on under the requester name. The tank is held weakly, so each forwarding
 * method locks it first and does nothing when it is gone. The tank calls back through
 * willActivateHosting and willDeactivateHosting, whose flag decides whether layout changes are
 * sent.
 */
#include "search/KSMultiplexingViewController.h"

#include "base/KSShellServices.h"
#include "search/KSIsolationManager.h"
#include "search/KSIsolationTankController.h"
#include "search/KSMultiplexedHostView.h"

#include "base/KSLog.h"

#include "kestrinefoundation/KSFLoggingMethodProem.h"
#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKView.h"

KSMultiplexingViewController::KSMultiplexingViewController(std::optional<std::string> isolationIdentifier) {
    KS_CONDITION_ASSERT(isolationIdentifier != std::nullopt);
    _isolationIdentifier = std::move(*isolationIdentifier);
}

const std::string& KSMultiplexingViewController::contextHostRequester() const {
    if (_contextHostRequester.empty()) {
        _contextHostRequester = SWDescriptionBuilder::succinctDescriptionForObject(this);
    }
    return _contextHostRequester;
}

KSMultiplexingViewController::~KSMultiplexingViewController() {
    if (const std::shared_ptr<KSIsolationTankController> tank = _hostingDelegate.lock()) {
        // The member is read directly because contextHostRequester() could make a new name here,
        // and by now the object is no longer its subclass. Hosting is disabled before the observer
        // is removed. The observer goes by raw pointer, since a shared one can't be had during
        // destruction.
        tank->explicitlyDisableHostingForRequester(_contextHostRequester);
        tank->removeHostingObserverForRequester(this, _contextHostRequester);
    }
    if (const std::shared_ptr<KSIsolationManager> manager =
            KSShellServices::current().search().isolationManagerIfExists()) {
        manager->unregisterRequesterForIsolationIdentifier(_contextHostRequester, _isolationIdentifier);
    }
}

void KSMultiplexingViewController::viewDidLoad() {
    const std::shared_ptr<KSIsolationManager> manager = KSShellServices::current().search().isolationManager();
    // The first host of an identifier supplies the content and later hosts reuse it. This has to
    // precede registering the requester, so that the tank is asked for once the content is known.
    // A null controller registers nothing.
    if (!manager->hasRegisteredViewControllerForIdentifier(_isolationIdentifier)) {
        if (const std::shared_ptr<TKViewController> isolated = createViewControllerForIsolation()) {
            manager->registerViewControllerForIsolationIdentifier(isolated, _isolationIdentifier);
        }
    }
    const std::shared_ptr<KSIsolationTankController> tank =
        manager->registerRequesterForIsolationIdentifier(contextHostRequester(), _isolationIdentifier);
    // The observer interface is unrelated to TKViewController, so the shared pointer needs a
    // dynamic cast across to it. The result shares ownership with this controller.
    tank->addHostingObserverForRequester(
        std::dynamic_pointer_cast<KSMultiplexedHostingObserver>(sharedFromThis<TKViewController>()),
        contextHostRequester());
    _hostingDelegate = tank;
    _multiplexedHostingView = tank->multiplexedHostingViewForRequester(contextHostRequester());
    tank->disableClippingForRequester(shouldDisableClipping(), contextHostRequester());
    const std::shared_ptr<TKView> view = this->view();
    _multiplexedHostingView->setFrame(view->bounds());
    _multiplexedHostingView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth |
                                                 TKViewAutoresizingFlexibleHeight);
    view->addSubview(_multiplexedHostingView);
    TKViewController::viewDidLoad();
}

void KSMultiplexingViewController::viewWillAppear(bool animated) {
    TKViewController::viewWillAppear(animated);
    KSLogFoyer().debug("%@", KSFLoggingMethodProem(this));
    // Set before the tank hears of the appearance, so a window move that follows is forwarded. It
    // stays set until viewDidDisappear, and so covers the whole disappearing phase too.
    _forwardsWindowMoves = true;
    if (const std::shared_ptr<KSIsolationTankController> tank = _hostingDelegate.lock()) {
        tank->viewWillAppearForRequester(animated, contextHostRequester());
    }
}

void KSMultiplexingViewController::viewDidAppear(bool animated) {
    TKViewController::viewDidAppear(animated);
    KSLogFoyer().debug("%@", KSFLoggingMethodProem(this));
    if (const std::shared_ptr<KSIsolationTankController> tank = _hostingDelegate.lock()) {
        tank->viewDidAppearForRequester(animated, contextHostRequester());
    }
}

void KSMultiplexingViewController::viewWillDisappear(bool animated) {
    TKViewController::viewWillDisappear(animated);
    KSLogFoyer().debug("%@", KSFLoggingMethodProem(this));
    if (const std::shared_ptr<KSIsolationTankController> tank = _hostingDelegate.lock()) {
        tank->viewWillDisappearForRequester(animated, contextHostRequester());
    }
}

void KSMultiplexingViewController::viewDidDisappear(bool animated) {
    TKViewController::viewDidDisappear(animated);
    KSLogFoyer().debug("%@", KSFLoggingMethodProem(this));
    // Cleared before the tank is told, so window moves set off by that call are not forwarded.
    _forwardsWindowMoves = false;
    if (const std::shared_ptr<KSIsolationTankController> tank = _hostingDelegate.lock()) {
        tank->viewDidDisappearForRequester(animated, contextHostRequester());
    }
}

void KSMultiplexingViewController::_viewDidMoveToWindow() {
    TKViewController::_viewDidMoveToWindow();
    const std::shared_ptr<KSIsolationTankController> tank = _hostingDelegate.lock();
    // Asks for the view without loading it. The window passed on below is null when the view has
    // just left one.
    const std::shared_ptr<TKView> view = viewIfLoaded();
    if (_forwardsWindowMoves && tank && view) {
        tank->viewDidMoveToWindowForRequester(view->window(), contextHostRequester());
    }
}

void KSMultiplexingViewController::viewDidLayoutSubviews() {
    TKViewController::viewDidLayoutSubviews();
    const Size size = preferredSizeForHostedView();
    // The remembered size starts out absent, so the first layout always counts as a change.
    if (_lastForwardedSize == size) {
        return;
    }
    // Remembered even when nothing is sent below. A change from 320x480 to 480x320 while not
    // hosting is not sent later by layout; willActivateHosting sends the current size instead.
    _lastForwardedSize = size;
    const std::shared_ptr<KSIsolationTankController> tank = _hostingDelegate.lock();
    if (tank && directlyForwardViewSizeChanges() && _hosting) {
        tank->viewWillTransitionToSizeWithTransitionCoordinatorForRequester(size, nullptr, contextHostRequester());
    }
}

void KSMultiplexingViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) {
    TKViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    // Sent whether or not this host is hosting, unlike sizes found in layout, and with the
    // coordinator so that the content can animate alongside. The remembered layout size is left as
    // it was.
    if (const std::shared_ptr<KSIsolationTankController> tank = _hostingDelegate.lock()) {
        tank->viewWillTransitionToSizeWithTransitionCoordinatorForRequester(size, coordinator,
                                                                           contextHostRequester());
    }
}

std::shared_ptr<TKViewController> KSMultiplexingViewController::createViewControllerForIsolation() {
    KS_ASSERT(false, "subclassers must implement");
    return nullptr;
}

bool KSMultiplexingViewController::directlyForwardViewSizeChanges() const {
    // A host with a parent relies on viewWillTransitionToSizeWithTransitionCoordinator instead.
    return parentViewController() == nullptr;
}

Size KSMultiplexingViewController::preferredSizeForHostedView() const {
    const std::shared_ptr<TKView> view = viewIfLoaded();
    // An unloaded view gives a zero size rather than being loaded for the question.
    return view ? view->bounds().size : Size{};
}

void KSMultiplexingViewController::willActivateHosting() {
    if (const std::shared_ptr<KSIsolationTankController> tank = _hostingDelegate.lock()) {
        // The size goes out before _hosting is set, so a layout of this view during the call does
        // not send it a second time.
        tank->viewWillTransitionToSizeWithTransitionCoordinatorForRequester(preferredSizeForHostedView(), nullptr,
                                                                           contextHostRequester());
    }
    _hosting = true;
}
