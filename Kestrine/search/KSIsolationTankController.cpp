/*
 * Keeps one view controller in a window and scene of its own and shows it inside the views of
 * several requesters, one of which is active at a time. A requester registers an observer, asks
 * for a host view, then forwards its appearance calls. Its coming appearance makes the scene's
 * host manager hand out the live view, and the manager's activation callbacks move the active
 * requester, touch sharing and event deferral with it. Visible requesters that are not active show
 * a snapshot instead. Observers and host views are held weakly by requester name, so a lookup can
 * answer null. The end is invalidate, which needs the set of visible requesters to be empty.
 */
#include "search/KSIsolationTankController.h"

#include "base/KSShellServices.h"
#include "search/KSIsolationManager.h"
#include "search/KSIsolationTankWindow.h"
#include "search/KSMultiplexedHostView.h"
#include "search/KSMultiplexedHostingObserver.h"

#include "base/KSLog.h"
#include "base/KSWindowHost.h"

#include "kestrinefoundation/KSFLoggingMethodProem.h"
#include "kestrinefoundation/KSFTouchPassThroughView.h"
#include "kestrineui/KSUINotificationNames.h"
#include "rearward/RWSEventFocusDeferralProperties.h"
#include "rearward/RWSEventFocusManager.h"
#include "rearward/RWSTouchDeliveryPolicy.h"
#include "rearward/RWSTouchDeliveryPolicyAssertion.h"
#include "rearward/RWSTouchDeliveryPolicyServer.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSystemApp.h"
#include "welkin/WKWorkspace.h"

#include "dispatch/DispatchGroup.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKDrawingFence.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKTextSelectionNotifications.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <fmt/format.h>

#include <optional>
#include <string_view>
#include <utility>

namespace {

// Hardware events of a host window go to the tank window at this priority.
constexpr int kDeferralPriority = 10;

std::string classNameOf(const std::shared_ptr<TKViewController>& controller) {
    return controller ? std::string(controller->className()) : std::string("(null)");
}

} // namespace

// Building is split in two because the scene, the window and the notification blocks need a shared
// pointer to the tank, which does not exist inside the constructor. Create tanks through here: one
// made by the constructor alone has no scene, window or observers. The window takes the tank as
// its root while the tank holds the window, so the pair stays alive until invalidate lets the
// window go.
std::shared_ptr<KSIsolationTankController>
KSIsolationTankController::withIsolatedViewController(std::shared_ptr<TKViewController> isolatedViewController) {
    KS_PARAMETER_ASSERT(isolatedViewController != nullptr);
    auto tank = std::make_shared<KSIsolationTankController>(std::move(isolatedViewController));
    // The controller is read back from the tank because the parameter was moved from on the line
    // above and is null by now.
    const std::string debugName = "IsolationTank-" + classNameOf(tank->_isolatedViewController);
    // The tank's own scene, drawn by the shell, is what the host manager shows in the hosts.
    const std::shared_ptr<WKSDisplay> display = WKDisplayManager::sharedInstance()->mainDisplay();
    auto settings = std::make_shared<WKSMutableSceneSettings>();
    settings->setFrame(TKScreen::mainScreen()->bounds());
    // The tank's address is added to the debug name so that two tanks around controllers of the
    // same class get different scene identifiers: for a class Foo the window is named
    // "IsolationTank-Foo" and the scene "IsolationTank-Foo-0x..." with the address.
    // _prepareForHostingIfNeeded later finds the scene by this identifier. The scene must exist
    // before the window, which is created on it.
    tank->_scene = WKSceneManager::sharedInstance()
                       ->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
                           fmt::format("{}-{}", debugName, static_cast<const void*>(tank.get())), display,
                           settings, nullptr,
                           WKWorkspace::workspaceForProcess(
                               WKProcessManager::sharedInstance()->systemApplicationProcess()),
                           nullptr);
    tank->_isolationWindow = KSIsolationTankWindow::_withScreenLayoutStrategyDebugNameRootViewControllerScene(
        nullptr, nullptr, debugName, tank, tank->_scene);
    // Four below the normal level, so ordinary windows lie above the tank window.
    tank->_isolationWindow->setWindowLevel(TKWindowLevelNormal - 4);
    // If the window has already loaded the tank's view, loadView has done this too. The second
    // call then returns early, since the host manager is in place and valid.
    tank->_prepareForHostingIfNeeded();
    tank->_observeNotifications();
    return tank;
}

KSIsolationTankController::KSIsolationTankController(std::shared_ptr<TKViewController> isolatedViewController)
    : _isolatedViewController(std::move(isolatedViewController)) {}

// The teardown is in invalidate and not here, because the window's hold on the tank would keep the
// destructor from running in the first place.
KSIsolationTankController::~KSIsolationTankController() {
    KSLogFoyer().debug("%@", KSFLoggingMethodProem(this));
}

// Takes the isolated controller in as a child, in the toolkit's order: add the child, add its
// view, then tell it that it has moved. invalidate undoes the same steps. After invalidate the
// controller is null, so a view loaded then stays empty.
void KSIsolationTankController::loadView() {
    setView(std::make_shared<KSFTouchPassThroughView>());
    if (_isolatedViewController) {
        addChildViewController(_isolatedViewController);
        view()->addSubview(_isolatedViewController->view());
        _isolatedViewController->didMoveToParentViewController(sharedFromThis<TKViewController>());
    }
    _prepareForHostingIfNeeded();
}

// Can be called at any time and as often as wanted: a valid host manager is kept, and one that is
// missing or invalidated is looked up again. When no scene or manager is found, _hostManager ends
// up null, which the callers test for; hosting then stays off until a later call succeeds.
void KSIsolationTankController::_prepareForHostingIfNeeded() {
    if (_hostManager && !_hostManager->isInvalidated()) {
        return;
    }
    // A manager still held at this point has been invalidated. The tank leaves it before the
    // pointer is replaced, as afterwards there would be no way to reach it.
    if (_hostManager) {
        _hostManager->removeObserver(this);
    }
    const std::shared_ptr<WKScene> scene =
        _scene ? WKSceneManager::sharedInstance()->sceneWithIdentifier(_scene->identifier()) : nullptr;
    _hostManager = scene ? scene->hostManager() : nullptr;
    if (_hostManager) {
        // The shared pointer comes back typed as the toolkit's controller, which is not an
        // observer type, so it goes down to the tank first and from there up to the observer
        // interface.
        _hostManager->addObserver(std::static_pointer_cast<WKSceneHostManagerObserver>(
            std::static_pointer_cast<KSIsolationTankController>(sharedFromThis<TKViewController>())));
    }
}

// --- Observers and host views

std::shared_ptr<KSMultiplexedHostingObserver>
KSIsolationTankController::_observerForRequester(const std::string& requester) const {
    // Null has two meanings here: the requester was never registered, or its observer has died
    // without being removed. In the second case the entry still occupies the name.
    const auto found = _identifiersToObservers.find(requester);
    return found == _identifiersToObservers.end() ? nullptr : found->second.observer.lock();
}

// The map does not keep the view alive; whoever was given it must. A view that has died reads as
// null here, and the next request for a hosting view replaces the entry.
std::shared_ptr<KSMultiplexedHostView>
KSIsolationTankController::_hostViewForRequester(const std::string& requester) const {
    const auto found = _identifiersToHostViews.find(requester);
    return found == _identifiersToHostViews.end() ? nullptr : found->second.lock();
}

void KSIsolationTankController::addHostingObserverForRequester(
    const std::shared_ptr<KSMultiplexedHostingObserver>& observer, const std::string& requester) {
    KS_PARAMETER_ASSERT(observer != nullptr);
    KS_PARAMETER_ASSERT(!requester.empty());
    KS_ASSERT(!_identifiersToObservers.contains(requester),
              "we don't currently allow multiple hosting observers for a single requester.");
    // The raw pointer is kept beside the weak one for identity alone and is never followed;
    // removal compares against it. Since the check above looks at the key, a dead observer has to
    // be removed before its requester can register another.
    _identifiersToObservers[requester] = Observer{observer, observer.get()};
}

// Takes a raw pointer and compares it with the stored one, so the match still works when the weak
// pointer has expired, as it has while the observer is being destroyed. The requester must have
// stopped being active first, normally through viewDidDisappearForRequester.
void KSIsolationTankController::removeHostingObserverForRequester(const KSMultiplexedHostingObserver* observer,
                                                                  const std::string& requester) {
    KS_PARAMETER_ASSERT(observer != nullptr);
    KS_PARAMETER_ASSERT(!requester.empty());
    const auto found = _identifiersToObservers.find(requester);
    KS_ASSERT(found != _identifiersToObservers.end() && found->second.identity == observer,
              "observer doesn't match existing observer for requester " + requester);
    KS_ASSERT(requester != _activeRequester,
              "cannot remove observer that is the active requester (" + requester + ")");
    // The tank's own records go before the host manager is told, so a callback made while hosting
    // is being disabled finds no observer and no host view for this requester. The host view is
    // looked up ahead of erasing its entry, or it could not be taken out of its superview.
    _visibleRequesters.erase(requester);
    _identifiersToObservers.erase(found);
    if (const std::shared_ptr<KSMultiplexedHostView> hostView = _hostViewForRequester(requester)) {
        hostView->removeFromSuperview();
    }
    _identifiersToHostViews.erase(requester);
    if (_hostManager) {
        _hostManager->disableHostingForRequester(requester);
    }
}

// Makes the requester's host view on first request and hands out the same one for as long as
// someone holds it. The observer must be registered first. The returned pointer is what keeps the
// view alive, because the map keeps a weak one.
std::shared_ptr<KSMultiplexedHostView>
KSIsolationTankController::multiplexedHostingViewForRequester(const std::string& requester) {
    KS_PARAMETER_ASSERT(!requester.empty());
    KS_ASSERT(_identifiersToObservers.contains(requester),
              "can't vend a hosting view for an unregistered observer");
    std::shared_ptr<KSMultiplexedHostView> hostView = _hostViewForRequester(requester);
    if (!hostView) {
        hostView = std::make_shared<KSMultiplexedHostView>(requester);
        hostView->setFrameObserver(std::dynamic_pointer_cast<KSMultiplexedHostViewScreenRectObserver>(
            sharedFromThis<TKViewController>()));
        _identifiersToHostViews[requester] = hostView;
    }
    return hostView;
}

// Whatever host view reported, while a requester hosts the content.
void KSIsolationTankController::hostViewScreenRectDidChange(KSMultiplexedHostView&, const Rect& screenRect) {
    const auto active = _activeRequester.empty() ? nullptr : _hostViewForRequester(_activeRequester);
    if (!active || !active->window()) {
        return;
    }
    // The tank window is the posting object, so a listener can tell tanks apart. A rect at (0, 44)
    // sized 390 by 200 travels under the one key as x 0, y 44, width 390, height 200.
    NotificationCenter::defaultCenter()->post(
        std::string(KSIsolationTankRectDidChangeNotification), _isolationWindow,
        Value(Value::Dictionary{{std::string(KSIsolationTankRectInScreenSpaceKey),
                                 Value(Value::Dictionary{{"x", Value(screenRect.origin.x)},
                                                         {"y", Value(screenRect.origin.y)},
                                                         {"width", Value(screenRect.size.width)},
                                                         {"height", Value(screenRect.size.height)}})}}));
}

void KSIsolationTankController::disableClippingForRequester(bool disable, const std::string& requester) {
    KS_PARAMETER_ASSERT(!requester.empty());
    // The setting goes to the view that exists now. Without a live host view the call has no
    // effect, and a view made later does not pick it up.
    if (const std::shared_ptr<KSMultiplexedHostView> hostView = _hostViewForRequester(requester)) {
        hostView->setClippingDisabled(disable);
    }
}

// --- Appearance

void KSIsolationTankController::viewWillAppearForRequester(bool animated, const std::string& requester) {
    KS_PARAMETER_ASSERT(!requester.empty());
    KSLogFoyer().debug("%@ animated: %d requester = %@", KSFLoggingMethodProem(this), animated, requester);
    // The host manager may have been invalidated since the last appearance, so a working one has
    // to be found before hosting is requested below.
    _prepareForHostingIfNeeded();
    // What the content has presented belongs to the host it was presented in, so it goes when
    // another host comes in. With A visible, B appearing dismisses it; A appearing again does not,
    // nor does the first requester of an empty set.
    if (!_visibleRequesters.empty() && !_visibleRequesters.contains(requester)) {
        _dismissPresentedViewControllersWithCompletion(nullptr);
    }
    // This has to come before the host manager is asked for the live view. The activation callback
    // makes a requester active only if it is in this set, and the assertion further down depends
    // on that.
    _visibleRequesters.insert(requester);
    const std::shared_ptr<KSMultiplexedHostView> hostView = _hostViewForRequester(requester);
    if (hostView && _hostManager) {
        // The requester giving the content up keeps a picture of it as it
        // shows now: the toolkit draws what the views hold when it draws, so
        // once the live view has left, its own view would show nothing there.
        if (!_activeRequester.empty() && _activeRequester != requester) {
            // Judged by the observer's own appearance state, so an observer that is not a view
            // controller gets no picture here. One that has already disappeared needs none.
            const auto previous = std::dynamic_pointer_cast<TKViewController>(_observerForRequester(_activeRequester));
            if (previous && previous->appearState() != TKViewControllerAppearState::Disappeared) {
                _giveSnapshotIfNeededToRequester(_activeRequester);
            }
        }
        // The manager is expected to call sceneHostManagerWillActivateRequester before it returns;
        // that callback sets _activeRequester, which the next line checks.
        const std::shared_ptr<WKSceneHostView> liveView =
            _hostManager->hostViewForRequesterEnableAndOrderFront(requester, true);
        KS_ASSERT(_activeRequester == requester, "Requester " + requester + " did not become active");
        // The live view goes in before the snapshot comes out, so the host view is not left empty
        // between the two.
        hostView->setHostView(liveView);
        hostView->setSnapshotView(nullptr);
    }
    // Works on a copy, since the update calls out to view controllers that may come back and
    // change the set. With A on screen and B appearing, B is active and starts the content's
    // appearance, while A takes the other branch and keeps a snapshot.
    for (const std::string& visible : std::set<std::string>(_visibleRequesters)) {
        _updateAppearStateForRequesterAnimated(visible, animated);
    }
    if (_isolationWindow && _isolationWindow->isHidden()) {
        _setTankWindowHidden(false);
    }
}

void KSIsolationTankController::viewDidAppearForRequester(bool animated, const std::string& requester) {
    KS_PARAMETER_ASSERT(!requester.empty());
    KSLogFoyer().debug("%@ animated: %d requester = %@", KSFLoggingMethodProem(this), animated, requester);
    // The state is updated first because sharing looks at whether the content has appeared. An
    // observer that delays sharing was turned down during its appearance; once this line has ended
    // the transition, the next one can start it.
    _updateAppearStateForRequesterAnimated(requester, animated);
    shareTouchesWithIsolatedViewIfNeededForRequester(requester);
}

void KSIsolationTankController::viewWillDisappearForRequester(bool animated, const std::string& requester) {
    KS_PARAMETER_ASSERT(!requester.empty());
    KSLogFoyer().debug("%@ animated: %d requester = %@", KSFLoggingMethodProem(this), animated, requester);
    // Starts the content's disappearance if this requester is active and its controller is
    // disappearing. The requester stays visible and keeps the live view until
    // viewDidDisappearForRequester, so the content can still be seen on its way out.
    _updateAppearStateForRequesterAnimated(requester, animated);
}

void KSIsolationTankController::viewDidDisappearForRequester(bool animated, const std::string& requester) {
    KS_PARAMETER_ASSERT(!requester.empty());
    KSLogFoyer().debug("%@ animated: %d requester = %@", KSFLoggingMethodProem(this), animated, requester);
    // Comes first: it takes the requester out of the visible set and has the host manager
    // deactivate it, so everything below deals with the requesters that remain.
    _disableHostingForRequester(requester);
    if (!_visibleRequesters.empty()) {
        for (const std::string& visible : std::set<std::string>(_visibleRequesters)) {
            _updateAppearStateForRequesterAnimated(visible, animated);
        }
        // Sharing ended when the leaving requester was deactivated. A requester that took over may
        // have been refused at activation because the content was still disappearing, so it is
        // tried again now that the loop has brought the content's state up to date.
        if (!_activeRequester.empty()) {
            shareTouchesWithIsolatedViewIfNeededForRequester(_activeRequester);
        }
    } else {
        // With nobody visible there is no active requester whose state could drive the content, so
        // its disappearance is completed directly, and the window is hidden after that.
        _endIsolatedAppearanceTransitionVisible(false);
        _setTankWindowHidden(true);
    }
    // Held weakly so that dismissals still under way do not keep the tank alive. The block runs
    // later from the main queue, and it reads the visible set again because a requester may have
    // appeared in the meantime, in which case the content must not be told to disappear.
    const std::weak_ptr<KSIsolationTankController> weakSelf =
        std::static_pointer_cast<KSIsolationTankController>(sharedFromThis<TKViewController>());
    _dismissPresentedViewControllersWithCompletion([weakSelf] {
        const std::shared_ptr<KSIsolationTankController> tank = weakSelf.lock();
        if (tank && tank->_visibleRequesters.empty()) {
            tank->_isolatedViewController->beginAppearanceTransitionAnimated(false, false);
            tank->_isolatedViewController->endAppearanceTransition();
        }
    });
    _resignAnyFirstResponderInIsolatedWindow();
}

void KSIsolationTankController::viewDidMoveToWindowForRequester(const std::shared_ptr<TKWindow>& window,
                                                                const std::string& requester) {
    // Activation can come before the host view is in a window. There is no host context id then,
    // and both calls return without doing anything; this is where they get their second chance.
    // Both ignore a requester that is not active, and leaving a window is handled by deactivation.
    if (window) {
        shareTouchesWithIsolatedViewForRequester(requester);
        _addHIDEventDeferralForRequester(requester);
    }
}

// Brings one requester into line with its controller's appearance state. The active requester's
// state is passed on to the isolated controller, beginning or ending its transition; for the
// others the state decides between a snapshot and nothing. It sets state rather than recording a
// change, so it can be run over the whole visible set whenever something moves.
void KSIsolationTankController::_updateAppearStateForRequesterAnimated(const std::string& requester,
                                                                        bool animated) {
    KS_CONDITION_ASSERT(!requester.empty());
    const std::shared_ptr<KSMultiplexedHostingObserver> observer = _observerForRequester(requester);
    const auto controller = std::dynamic_pointer_cast<TKViewController>(observer);
    // An observer that has died, or that is not a view controller, counts as disappeared.
    const TKViewControllerAppearState state =
        controller ? controller->appearState() : TKViewControllerAppearState::Disappeared;
    const std::shared_ptr<KSMultiplexedHostView> hostView = _hostViewForRequester(requester);
    using enum TKViewControllerAppearState;
    if (requester == _activeRequester) {
        switch (state) {
        case Disappeared:
            _endIsolatedAppearanceTransitionVisible(false);
            break;
        case Appeared:
            _endIsolatedAppearanceTransitionVisible(true);
            break;
        case Appearing:
            _isolatedViewController->beginAppearanceTransitionAnimated(true, animated);
            break;
        case Disappearing:
            _isolatedViewController->beginAppearanceTransitionAnimated(false, animated);
            break;
        }
        // The active requester shows the live view, so a picture left from when it was inactive
        // has to go.
        if (hostView) {
            hostView->setSnapshotView(nullptr);
        }
        return;
    }
    if (!hostView) {
        return;
    }
    if (state == Disappeared) {
        hostView->setSnapshotView(nullptr);
    } else {
        _giveSnapshotIfNeededToRequester(requester);
    }
}

// Prefers the observer's own picture and falls back on one from the host manager. A snapshot
// already in place is kept: when the content moves from A to B, A's picture is taken while A still
// has the live view, and the update that follows must not replace it with one taken after the
// handover.
void KSIsolationTankController::_giveSnapshotIfNeededToRequester(const std::string& requester) {
    const std::shared_ptr<KSMultiplexedHostView> hostView = _hostViewForRequester(requester);
    if (!hostView || hostView->snapshotView()) {
        return;
    }
    const std::shared_ptr<KSMultiplexedHostingObserver> observer = _observerForRequester(requester);
    std::shared_ptr<TKView> snapshot = observer ? observer->customSnapshotView() : nullptr;
    if (!snapshot && _hostManager) {
        snapshot = _hostManager->snapshotViewWithContext(_hostManager->snapshotContextForRequester(requester));
    }
    hostView->setSnapshotView(std::move(snapshot));
}

// Finishes the content's transition from whatever state it is in, keeping begin and end calls
// paired. For visible true, Appearing is just ended, Disappearing and Disappeared first begin an
// appearance and then end it, and Appeared is left alone, so a repeated call does nothing.
void KSIsolationTankController::_endIsolatedAppearanceTransitionVisible(bool visible) {
    using enum TKViewControllerAppearState;
    const TKViewControllerAppearState state = _isolatedViewController->appearState();
    if (state == (visible ? Appeared : Disappeared)) {
        return;
    }
    // From the other side (another requester's disappearance began the
    // opposite transition), it turns round first.
    if (state != (visible ? Appearing : Disappearing)) {
        _isolatedViewController->beginAppearanceTransitionAnimated(visible, false);
    }
    _isolatedViewController->endAppearanceTransition();
}

void KSIsolationTankController::_setTankWindowHidden(bool hidden) {
    _isolationWindow->setHidden(hidden);
    _isolationWindow->synchronizeDrawing();
}

// --- Hosting

void KSIsolationTankController::sceneHostManagerWillActivateRequester(const std::shared_ptr<WKSceneHostManager>&,
                                                                      const std::string& requester) {
    // A requester outside the visible set does not become active, even if the host manager
    // activates it. For a visible one the host view learns the tank window's context id, which
    // deactivation sets back to 0. Touches are shared right away if the content has already
    // appeared, as in a handover between two visible hosts.
    if (_visibleRequesters.contains(requester)) {
        _activeRequester = requester;
        if (const std::shared_ptr<KSMultiplexedHostView> hostView = _hostViewForRequester(requester);
            hostView && _isolationWindow) {
            hostView->setHostedContextId(_isolationWindow->_contextId());
        }
        shareTouchesWithIsolatedViewIfNeededForRequester(requester);
    }
    // Comes after _activeRequester is set, because the deferral is refused for a requester that is
    // not active.
    _addHIDEventDeferralForRequester(requester);
    if (const std::shared_ptr<KSMultiplexedHostingObserver> observer = _observerForRequester(requester)) {
        observer->willActivateHosting();
    }
}

void KSIsolationTankController::sceneHostManagerWillDeactivateRequester(
    const std::shared_ptr<WKSceneHostManager>&, const std::string& requester) {
    // Sharing is ended and the first responder resigned while the requester is still active, since
    // nextResponder and hostWindowForActiveRequester find the host through _activeRequester. A
    // requester that was not active leaves the sharing and the first responder as they are.
    if (requester == _activeRequester) {
        endSharingTouchesWithIsolatedViewForRequester(requester);
        _resignAnyFirstResponderInIsolatedWindow();
        _activeRequester.clear();
    }
    if (const std::shared_ptr<KSMultiplexedHostView> hostView = _hostViewForRequester(requester)) {
        hostView->setHostedContextId(0);
    }
    // Must follow the clearing of _activeRequester: the removal returns early for a requester that
    // is still active, and the deferral would stay.
    _removeHIDEventDeferralForRequester(requester);
    if (const std::shared_ptr<KSMultiplexedHostingObserver> observer = _observerForRequester(requester)) {
        observer->willDeactivateHosting();
    }
}

// The requester leaves the visible set before the host manager is called, so an activation
// arriving in between cannot make it active again. The manager must call
// sceneHostManagerWillDeactivateRequester before it returns, which the assertion checks.
void KSIsolationTankController::_disableHostingForRequester(const std::string& requester) {
    KS_PARAMETER_ASSERT(!requester.empty());
    _visibleRequesters.erase(requester);
    if (_hostManager) {
        _hostManager->disableHostingForRequester(requester);
    }
    KS_ASSERT(requester != _activeRequester, "Requester " + requester + " did not deactivate");
    if (const std::shared_ptr<KSMultiplexedHostView> hostView = _hostViewForRequester(requester)) {
        hostView->setHostView(nullptr);
        hostView->setSnapshotView(nullptr);
    }
}

void KSIsolationTankController::explicitlyDisableHostingForRequester(const std::string& requester) {
    KS_PARAMETER_ASSERT(!requester.empty());
    // Lets the active requester give up the content without waiting for its view to disappear; for
    // others it does nothing. It leaves the content's appearance state and the tank window to
    // viewDidDisappearForRequester.
    if (requester != _activeRequester) {
        return;
    }
    KSLogFoyer().debug("FORCE -- %@ requester = %@", KSFLoggingMethodProem(this), requester);
    _disableHostingForRequester(requester);
    KSLogFoyer().debug("FORCE -- %@ requester = %@ stillActive = %d", KSFLoggingMethodProem(this), requester,
                       requester == _activeRequester);
}

bool KSIsolationTankController::canForwardEventsToRealViewControllerForRequester(
    const std::string& requester) const {
    // With A active this is true for A and false for B. With no active requester it is true for
    // both.
    return _activeRequester.empty() || _activeRequester == requester;
}

void KSIsolationTankController::viewWillTransitionToSizeWithTransitionCoordinatorForRequester(
    const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator,
    const std::string& requester) {
    KS_PARAMETER_ASSERT(!requester.empty());
    if (requester != _activeRequester) {
        return;
    }
    // The tank window is turned to the interface's orientation and placed over
    // the screen, as the other windows that do not autorotate; the content
    // takes the host's size from the interface's top-left corner. The scene is
    // drawn in the screen's portrait space and turned back in the host views.
    TKInterfaceOrientation orientation = TKInterfaceOrientation::Portrait;
    if (const auto& windowHost = KSShellServices::current().base().windowHost()) {
        orientation = windowHost->activeInterfaceOrientation();
    }
    _isolationWindow->_setRotatableViewOrientationDurationForce(orientation, 0, true);
    _isolationWindow->_placeOverScreenInInterfaceOrientationWithDuration(0);
    const Rect frame{Point{0, 0}, size};
    const bool portrait = orientation == TKInterfaceOrientation::Portrait;
    // In portrait the scene takes the host's size; in any other orientation, upside-down portrait
    // included, it covers the whole screen. On a 390 by 844 screen, a landscape host of 844 by 390
    // gives the content a frame of 844 by 390 and the scene one of 390 by 844.
    const Rect sceneFrame = portrait ? frame : TKScreen::mainScreen()->bounds();
    // The scene and the tank take the new size alongside the host's change: a
    // change that animates hands the scene its duration and the turn's drawing
    // fence, so that the application's drawing and the tank's stay in step.
    const std::optional<double> duration =
        coordinator ? std::optional<double>(coordinator->transitionDuration()) : std::nullopt;
    // The block may run later, as part of the coordinator's animation, so it holds each object
    // weakly and does without those that have gone. A scene that is no longer valid is passed over
    // while the views are still resized.
    const std::weak_ptr<WKScene> weakScene = _scene;
    const std::weak_ptr<TKView> weakView = view();
    const std::weak_ptr<TKViewController> weakIsolated = _isolatedViewController;
    const std::weak_ptr<KSIsolationTankWindow> weakWindow = _isolationWindow;
    const auto resize = [weakScene, weakView, weakIsolated, weakWindow, frame, sceneFrame, orientation, duration] {
        if (const auto scene = weakScene.lock(); scene && scene->isValid()) {
            const auto apply = [sceneFrame, orientation](WKSMutableSceneSettings& settings) {
                settings.setFrame(sceneFrame);
                settings.setInterfaceOrientation(orientation);
            };
            // What counts is whether there is a coordinator, not how long it takes: a duration of
            // 0 still goes through the transition with its fence, and only a change without a
            // coordinator uses the plain update.
            if (duration) {
                scene->updateSettingsWithTransitionBlock([apply, duration](WKSMutableSceneSettings& settings) {
                    apply(settings);
                    auto context = std::make_shared<WKSSceneTransitionContext>();
                    context->setAnimationSettings(SWAnimationSettings::settingsWithDuration(*duration));
                    context->setAnimationFence(TKDrawingFence::systemAnimationFenceCreatingIfNecessary(true));
                    return context;
                });
            } else {
                scene->updateSettingsWithBlock(apply);
            }
        }
        if (const auto tankView = weakView.lock()) {
            tankView->setFrame(frame);
        }
        if (const auto isolated = weakIsolated.lock()) {
            isolated->view()->setFrame(frame);
            // Laid out at once so that the subviews' new frames fall within the same animation as
            // the frame set above, and not in a later layout pass.
            isolated->view()->layoutIfNeeded();
        }
        if (const auto window = weakWindow.lock()) {
            window->synchronizeDrawing();
        }
    };
    // The content is told before the resize, while it still has its old size, so that it can add
    // work of its own to the same coordinator.
    _isolatedViewController->viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    // A coordinator that turns the animation down answers false, and the resize is then done here
    // without it, just as when there is no coordinator.
    if (!coordinator ||
        !coordinator->animateAlongsideTransitionCompletion(
            [resize](const TKViewControllerTransitionCoordinator&) { resize(); }, nullptr)) {
        resize();
    }
}

// --- Hardware-event deferral

std::uint32_t KSIsolationTankController::_hostContextIdForRequester(const std::string& requester) const {
    // Answers 0 while the host view is in no window, which callers take as nothing to do yet. A
    // requester without a host view fails the assertion, so the view should be tested for before
    // calling.
    const std::shared_ptr<KSMultiplexedHostView> hostView = _hostViewForRequester(requester);
    KS_ASSERT(hostView != nullptr, "Requester " + requester + " has no registered host view!");
    const std::shared_ptr<TKWindow> window = hostView->window();
    return window ? window->_contextId() : 0;
}

// The host's side and the tank's side carry the same bundle identifier and process id, as both
// windows belong to the system application; the context id is what tells them apart.
std::shared_ptr<const RWSEventFocusDeferralProperties>
KSIsolationTankController::_deferralPropertiesForContextId(std::uint32_t contextId) const {
    return std::make_shared<RWSEventFocusDeferralProperties>(
        WKSystemAppBundleID(), WKProcessManager::sharedInstance()->systemApplicationProcess()->pid(), std::string(),
        contextId);
}

void KSIsolationTankController::_addHIDEventDeferralForRequester(const std::string& requester) {
    if (requester.empty()) {
        KSLogCommon().log("-- attempted to add event deferral to isolation tank for nil requester -- %@",
                          KSFLoggingMethodProem(this));
        return;
    }
    if (requester != _activeRequester || !_hostViewForRequester(requester)) {
        return;
    }
    const std::uint32_t hostContextId = _hostContextIdForRequester(requester);
    if (hostContextId == 0) {
        return;
    }
    const std::shared_ptr<const RWSEventFocusDeferralProperties> host = _deferralPropertiesForContextId(hostContextId);
    // Kept so that the deferral can still be found at removal, when the host view may have left
    // its window or died and can no longer give a context id.
    _identifiersToDeferralProperties[requester] = host;
    const std::shared_ptr<const RWSEventFocusDeferralProperties> tank =
        _deferralPropertiesForContextId(_isolationWindow->_contextId());
    // The source is the host window's context, not the requester, so hosts in one window share it:
    // context id 26 becomes "0x1a" for both A and B, each adding its own name as a reason. The
    // isolation manager runs the removal action when the last reason goes, so B's events keep
    // reaching the tank after A has left.
    KSShellServices::current().search().isolationManager()->addHIDEventDeferralWithSourceIdentifierForReasonAddition(
        fmt::format("0x{:x}", hostContextId), requester, [host, tank] {
            RWSEventFocusManager::sharedInstance()->deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(
                host, tank, kDeferralPriority);
        });
}

void KSIsolationTankController::_removeHIDEventDeferralForRequester(const std::string& requester) {
    if (requester.empty()) {
        KSLogCommon().log("-- attempted to remove event deferral to isolation tank for nil requester -- %@",
                          KSFLoggingMethodProem(this));
        return;
    }
    std::shared_ptr<const RWSEventFocusDeferralProperties> host;
    // The window the host view is in now decides the context. The properties stored when the
    // deferral was added are used when the view has died or is in no window; with neither there is
    // nothing to remove.
    const std::uint32_t hostContextId = _hostViewForRequester(requester) ? _hostContextIdForRequester(requester) : 0;
    if (hostContextId != 0) {
        host = _deferralPropertiesForContextId(hostContextId);
    } else if (const auto found = _identifiersToDeferralProperties.find(requester);
               found != _identifiersToDeferralProperties.end()) {
        host = found->second;
    }
    if (!host || requester == _activeRequester) {
        return;
    }
    // If the requester that is active now sits in the same window, that window's events must go on
    // reaching the tank, so the deferral stays.
    const std::shared_ptr<TKWindow> activeWindow = hostWindowForActiveRequester();
    if (activeWindow && activeWindow->_contextId() == host->contextID()) {
        return;
    }
    _identifiersToDeferralProperties.erase(requester);
    KSShellServices::current()
        .search().isolationManager()
        ->removeHIDEventDeferralWithSourceIdentifierForReasonRemoval(
            fmt::format("0x{:x}", host->contextID()), requester, [host] {
                RWSEventFocusManager::sharedInstance()
                    ->deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(host, nullptr,
                                                                                           kDeferralPriority);
            });
}

std::shared_ptr<TKWindow> KSIsolationTankController::hostWindowForActiveRequester() const {
    if (_activeRequester.empty()) {
        return nullptr;
    }
    const std::shared_ptr<KSMultiplexedHostView> hostView = _hostViewForRequester(_activeRequester);
    return hostView ? hostView->window() : nullptr;
}

std::shared_ptr<TKWindow> KSIsolationTankController::hostWindowForFirstResponderInIsolation() const {
    // Answers a window only while something inside the tank is first responder.
    // _textSelectionDidChange relies on this to ignore selections made in other windows.
    if (!_isolationWindow || !_isolationWindow->firstResponder()) {
        return nullptr;
    }
    return hostWindowForActiveRequester();
}

// Joins the tank to the responder chain of the active host: an action that nothing in the content
// handles goes on to the host view's next responder, as if the content were part of the host's own
// view tree. With no active host view the tank's ordinary chain is used.
std::shared_ptr<TKResponder> KSIsolationTankController::nextResponder() const {
    if (const std::shared_ptr<KSMultiplexedHostView> hostView =
            _activeRequester.empty() ? nullptr : _hostViewForRequester(_activeRequester)) {
        if (std::shared_ptr<TKResponder> next = hostView->nextResponder()) {
            return next;
        }
    }
    return TKViewController::nextResponder();
}

void KSIsolationTankController::_resignAnyFirstResponderInIsolatedWindow() {
    if (!_isolationWindow) {
        return;
    }
    // Resigning can hand first responder to something else in the window, hence the loop. It stops
    // when a responder refuses or is still first responder afterwards, as it would otherwise spin
    // forever.
    while (const std::shared_ptr<TKResponder> responder = _isolationWindow->firstResponder()) {
        if (!responder->resignFirstResponder() || _isolationWindow->firstResponder() == responder) {
            return;
        }
    }
}

// --- Touches

std::shared_ptr<TKView> KSIsolationTankController::_touchViewForRequester(const std::string& requester) const {
    // An observer must return a view from mainViewForTouchDelivery if touches are to be cancelled
    // on its host's side; one that answers null fails the second assertion.
    const std::shared_ptr<KSMultiplexedHostingObserver> observer = _observerForRequester(requester);
    KS_ASSERT(observer != nullptr, "Requester " + requester + " has no registered KSMultiplexedHostingObserver!");
    std::shared_ptr<TKView> view = observer->mainViewForTouchDelivery();
    KS_ASSERT(view != nullptr, fmt::format("KSMultiplexedHostingObserver {} for requester {} does not implement {} "
                                           "and is trying to manage touch delivery!",
                                           static_cast<const void*>(observer.get()), requester,
                                           "mainViewForTouchDelivery"));
    return view;
}

void KSIsolationTankController::shareTouchesWithIsolatedViewForRequester(const std::string& requester) {
    // The test for an empty name is needed because _activeRequester is empty while nobody is
    // active, and an empty requester would otherwise match it.
    if (requester.empty() || requester != _activeRequester) {
        return;
    }
    const std::shared_ptr<KSMultiplexedHostingObserver> observer = _observerForRequester(requester);
    const bool wants = !observer || observer->wantsToShareTouches();
    const std::uint32_t tankContextId = _isolationWindow ? _isolationWindow->_contextId() : 0;
    const std::uint32_t hostContextId = _hostViewForRequester(requester) ? _hostContextIdForRequester(requester) : 0;
    // One sharing assertion is held at a time, so while it stands another call changes nothing,
    // even for a different host context. Sharing has to be ended before it can start for a new
    // host, which deactivation does. Both context ids are needed, so neither window may be
    // missing.
    if (!wants || tankContextId == 0 || hostContextId == 0 || _touchDeliveryPolicyAssertion) {
        return;
    }
    // The assertion controls how long the policy lasts: its endpoint is attached to the policy,
    // the field keeps it alive, and endSharingTouchesWithIsolatedViewForRequester invalidates it.
    auto assertion = std::make_shared<RWSTouchDeliveryPolicyAssertion>();
    const std::shared_ptr<const RWSTouchDeliveryPolicy> policy =
        RWSTouchDeliveryPolicy::policyRequiringSharingOfTouchesDeliveredToChildContextIdWithHostContextId(
            tankContextId, hostContextId)
            ->policyByAttachingAssertionEndpoint(assertion->endpoint());
    _touchDeliveryPolicyAssertion = std::move(assertion);
    // The handler copies the description and does not refer to the tank, so an error that arrives
    // after the tank has gone can still be logged.
    RWSTouchDeliveryPolicyServer::sharedInstance()->addPolicyWithErrorHandler(
        policy, [description = policy->description()](const std::string& error) {
            KSLogCommon().info("%{public}@: Sending touch delivery policy %@ failed with error: %@",
                               "shareTouchesWithIsolatedViewForRequester", description, error);
        });
}

bool KSIsolationTankController::shareTouchesWithIsolatedViewIfNeededForRequester(const std::string& requester) {
    const std::shared_ptr<KSMultiplexedHostingObserver> observer = _observerForRequester(requester);
    const bool delays = !observer || observer->delaysSharingTouchesUntilAppeared();
    const TKViewControllerAppearState state =
        _isolatedViewController ? _isolatedViewController->appearState() : TKViewControllerAppearState::Disappeared;
    // With an observer that delays, or with no observer, the content has to be Appeared. With one
    // that does not delay, Appearing is enough, so touches are shared from the start of the
    // transition.
    const bool appeared = state == TKViewControllerAppearState::Appeared ||
                          (!delays && state == TKViewControllerAppearState::Appearing);
    if (!appeared || requester.empty() || requester != _activeRequester || _touchDeliveryPolicyAssertion) {
        return false;
    }
    shareTouchesWithIsolatedViewForRequester(requester);
    // True means that the request was passed on, not that sharing began: the call above can still
    // return early, for example while the host view is in no window.
    return true;
}

void KSIsolationTankController::endSharingTouchesWithIsolatedViewForRequester(const std::string&) {
    // There is one assertion for the whole tank, so it ends whichever requester is named.
    // invalidate depends on this, as by then there may be no active requester to name.
    if (_touchDeliveryPolicyAssertion) {
        _touchDeliveryPolicyAssertion->invalidate();
        _touchDeliveryPolicyAssertion = nullptr;
    }
}

// True in the gap where sharing is wanted but not yet in force. Once the assertion is held it
// turns false, and it is false throughout for an active observer that does not want sharing. With
// no active requester, sharing counts as wanted.
bool KSIsolationTankController::shouldSupressTouchesForIsolatedView() const {
    const std::shared_ptr<KSMultiplexedHostingObserver> observer =
        _activeRequester.empty() ? nullptr : _observerForRequester(_activeRequester);
    const bool wants = !observer || observer->wantsToShareTouches();
    return wants && !_touchDeliveryPolicyAssertion;
}

// Cancels the touches of the event being handled for one of the two contexts. The caller passes
// the field that holds the assertion for its side, and this function replaces what is in it.
// Outside a touch event, or with context id 0, it returns and leaves an earlier cancellation
// standing. The flag affects only the level at which a failure is logged.
void KSIsolationTankController::_cancelTouchesOfContextIdForCurrentEvent(
    std::uint32_t contextId, std::shared_ptr<RWSTouchDeliveryPolicyAssertion>& assertion, bool failuresAreErrors) {
    const std::optional<TimeInterval> initialTimestamp =
        TKEventDispatcher::sharedInstance()->currentTouchesInitialTimestamp();
    if (!initialTimestamp || contextId == 0) {
        return;
    }
    auto replacement = std::make_shared<RWSTouchDeliveryPolicyAssertion>();
    const std::shared_ptr<const RWSTouchDeliveryPolicy> policy =
        RWSTouchDeliveryPolicy::policyCancelingTouchesDeliveredToContextIdWithInitialTouchTimestamp(contextId,
                                                                                                *initialTimestamp)
            ->policyByAttachingAssertionEndpoint(replacement->endpoint());
    // The earlier assertion is set aside here and invalidated after the new policy has been sent,
    // so there is no gap in which neither cancellation is held.
    const std::shared_ptr<RWSTouchDeliveryPolicyAssertion> earlier = std::exchange(assertion, std::move(replacement));
    RWSTouchDeliveryPolicyServer::sharedInstance()->addPolicyWithErrorHandler(
        policy, [failuresAreErrors](const std::string& error) {
            constexpr const char* format = "%{public}@: Sending cancellation touch delivery policy failed with error: %@";
            constexpr const char* method = "cancelTouchesForCurrentEvent";
            if (failuresAreErrors) {
                KSLogCommon().error(format, method, error);
            } else {
                KSLogCommon().info(format, method, error);
            }
        });
    if (earlier) {
        earlier->invalidate();
    }
}

// The isolated side and the hosting side each have an assertion field of their own, so a
// cancellation on one can start and end without touching the other.
void KSIsolationTankController::cancelTouchesInIsolatedViewForCurrentEventForRequester(const std::string&) {
    if (_isolationWindow) {
        _cancelTouchesOfContextIdForCurrentEvent(_isolationWindow->_contextId(), _cancelTouchesInIsolatedViewAssertion,
                                                 false);
    }
}

void KSIsolationTankController::endCancelingTouchesInIsolatedViewForCurrentEventForRequester(const std::string&) {
    if (_cancelTouchesInIsolatedViewAssertion) {
        _cancelTouchesInIsolatedViewAssertion->invalidate();
        _cancelTouchesInIsolatedViewAssertion = nullptr;
    }
}

void KSIsolationTankController::cancelTouchesForCurrentEventInHostingContextForRequester(
    const std::string& requester) {
    const std::shared_ptr<TKView> touchView = _touchViewForRequester(requester);
    // The observer's touch view says whether the host is on screen, while the context id comes
    // from the window of the host view. Nothing is cancelled while the touch view is in no window.
    if (touchView->window()) {
        _cancelTouchesOfContextIdForCurrentEvent(_hostContextIdForRequester(requester),
                                                 _cancelTouchesInHostingViewAssertion, true);
    }
}

void KSIsolationTankController::endCancelingTouchesInHostingContextForCurrentEventForRequester(const std::string&) {
    if (_cancelTouchesInHostingViewAssertion) {
        _cancelTouchesInHostingViewAssertion->invalidate();
        _cancelTouchesInHostingViewAssertion = nullptr;
    }
}

void KSIsolationTankController::_scrollViewDragDidChange(const std::shared_ptr<TKScrollView>& scrollView,
                                                         bool begins) {
    if (_activeRequester.empty() || !scrollView) {
        return;
    }
    // A copy, so that the calls below keep working with the same requester if the active one
    // changes meanwhile.
    const std::string requester = _activeRequester;
    const std::shared_ptr<KSMultiplexedHostView> hostView = _hostViewForRequester(requester);
    // Asks for the view only if it is loaded: a drag elsewhere in the process must not be what
    // loads the content.
    const std::shared_ptr<TKView> isolatedView =
        _isolatedViewController ? _isolatedViewController->viewIfLoaded() : nullptr;
    // The notification arrives for scroll views anywhere, so the view tree decides which side
    // gives way. A list in the host that contains the host view matches here, a table inside the
    // content matches below, and one that is in neither relation is ignored.
    if (hostView && hostView->isDescendantOfView(scrollView)) {
        // The host is being scrolled: the content lets go of the touches.
        begins ? cancelTouchesInIsolatedViewForCurrentEventForRequester(requester)
               : endCancelingTouchesInIsolatedViewForCurrentEventForRequester(requester);
    } else if (isolatedView && scrollView->isDescendantOfView(isolatedView)) {
        // The content is being scrolled: the host lets go of them.
        begins ? cancelTouchesForCurrentEventInHostingContextForRequester(requester)
               : endCancelingTouchesInHostingContextForCurrentEventForRequester(requester);
    }
}

void KSIsolationTankController::_textSelectionDidChange(void (KSMultiplexedHostingObserver::*operation)()) {
    // Passing this test also means that there is an active requester with its host view in a
    // window, so the lookup below has a real name to work with.
    if (!hostWindowForFirstResponderInIsolation()) {
        return;
    }
    if (const std::shared_ptr<KSMultiplexedHostingObserver> observer = _observerForRequester(_activeRequester)) {
        ((*observer).*operation)();
    }
}

// --- Presentations

void KSIsolationTankController::_observeNotifications() {
    using Operation = void (KSMultiplexedHostingObserver::*)(const std::shared_ptr<TKViewController>&);
    // One row for each notification: the observer method to call and what it does to the tank's
    // list of presented controllers. A controller joins when its presentation has ended and leaves
    // when its dismissal has, so one still on its way in is not yet among those that
    // _dismissPresentedViewControllersWithCompletion dismisses.
    struct Family {
        const char* name;
        Operation operation;
        bool joins;
        bool leaves;
    };
    const Family families[] = {
        {TKPresentationControllerWillBeginPresentingNotification,
         &KSMultiplexedHostingObserver::presentationControllerWillBeginPresenting, false, false},
        {TKPresentationControllerDidEndPresentingNotification,
         &KSMultiplexedHostingObserver::presentationControllerDidEndPresenting, true, false},
        {TKPresentationControllerWillBeginDismissingNotification,
         &KSMultiplexedHostingObserver::presentationControllerWillBeginDismissing, false, false},
        {TKPresentationControllerDidEndDismissingNotification,
         &KSMultiplexedHostingObserver::presentationControllerDidEndDismissing, false, true},
    };
    const std::weak_ptr<KSIsolationTankController> weakSelf =
        std::static_pointer_cast<KSIsolationTankController>(sharedFromThis<TKViewController>());
    const auto observe = [this, weakSelf](std::string_view name,
                                          std::function<void(KSIsolationTankController&, const Notification&)> handler) {
        // Registered without a particular sender, so each tank hears of presentations, drags and
        // selections in other windows too, and those handlers sort out their own. The block holds
        // the tank weakly, and the token is kept so that invalidate can remove the registration.
        _notificationTokens.push_back(NotificationCenter::defaultCenter()->addObserverForName(
            std::string(name), nullptr, nullptr, [weakSelf, handler = std::move(handler)](const Notification& notification) {
                if (const std::shared_ptr<KSIsolationTankController> tank = weakSelf.lock()) {
                    handler(*tank, notification);
                }
            }));
    };
    for (const Family& family : families) {
        // The row is captured by value because the table is local to this function, while the
        // handler runs long after it has returned.
        observe(family.name, [family](KSIsolationTankController& tank, const Notification& notification) {
            tank._presentationNotification(notification.object(), family.operation, family.joins, family.leaves);
        });
    }
    for (const bool begins : {true, false}) {
        observe(begins ? TKScrollViewWillBeginDraggingNotification : TKScrollViewDidEndDraggingNotification,
                [begins](KSIsolationTankController& tank, const Notification& notification) {
                    tank._scrollViewDragDidChange(std::dynamic_pointer_cast<TKScrollView>(notification.object()),
                                                  begins);
                });
    }
    observe(TKTextSelectionInteractionWillBeginNotification, [](KSIsolationTankController& tank, const Notification&) {
        tank._textSelectionDidChange(&KSMultiplexedHostingObserver::textSelectionInteractionWillBegin);
    });
    observe(TKTextSelectionInteractionDidEndNotification, [](KSIsolationTankController& tank, const Notification&) {
        tank._textSelectionDidChange(&KSMultiplexedHostingObserver::textSelectionInteractionDidEnd);
    });
    observe(KSDisplayDidLaunchNotification, [](KSIsolationTankController& tank, const Notification&) {
        tank._resignAnyFirstResponderInIsolatedWindow();
    });
}

void KSIsolationTankController::_presentationNotification(
    const std::shared_ptr<Object>& object,
    void (KSMultiplexedHostingObserver::*operation)(const std::shared_ptr<TKViewController>&), bool joins,
    bool leaves) {
    const auto presented = std::dynamic_pointer_cast<TKViewController>(object);
    const std::shared_ptr<TKViewController> presenter = presented ? presented->presentingViewController() : nullptr;
    const std::shared_ptr<TKView> presenterView = presenter ? presenter->viewIfLoaded() : nullptr;
    // A presentation counts as the tank's when the presenter's view is loaded and in the tank
    // window; one without a presenter is ignored.
    if (!presenterView || !_isolationWindow || presenterView->window() != _isolationWindow) {
        return;
    }
    // With no active requester the name is empty, which cannot have been registered, so nobody is
    // told. The list below is still kept up to date.
    if (const std::shared_ptr<KSMultiplexedHostingObserver> observer = _observerForRequester(_activeRequester)) {
        ((*observer).*operation)(presented);
    }
    if (joins) {
        _presentedViewControllers.push_back(presented);
    }
    if (leaves) {
        // Sweeps out controllers that have died as well as the one dismissed: from A, a dead entry
        // and B, the dismissal of B leaves A.
        std::erase_if(_presentedViewControllers, [&presented](const std::weak_ptr<TKViewController>& entry) {
            const std::shared_ptr<TKViewController> live = entry.lock();
            return !live || live == presented;
        });
    }
}

std::vector<std::shared_ptr<TKViewController>> KSIsolationTankController::presentedViewControllers() const {
    // Answers strong pointers in a new list. A caller can go through it while dismissals change
    // the stored one, and the controllers stay alive meanwhile.
    std::vector<std::shared_ptr<TKViewController>> live;
    for (const std::weak_ptr<TKViewController>& entry : _presentedViewControllers) {
        if (std::shared_ptr<TKViewController> controller = entry.lock()) {
            live.push_back(std::move(controller));
        }
    }
    return live;
}

void KSIsolationTankController::_dismissPresentedViewControllersWithCompletion(std::function<void()> completion) {
    // Each dismissal enters the group and leaves it when finished, so the completion runs once,
    // after the last. With nothing presented the group is empty and the completion still runs, but
    // from the main queue and not within this call. Each block holds the group, which keeps it
    // alive until then.
    const auto group = std::make_shared<DispatchGroup>();
    for (const std::shared_ptr<TKViewController>& presented : presentedViewControllers()) {
        group->enter();
        presented->dismissViewControllerAnimatedCompletion(false, [group] { group->leave(); });
    }
    group->notify(DispatchQueue::main(), [completion = std::move(completion)] {
        if (completion) {
            completion();
        }
    });
}

// --- End

void KSIsolationTankController::invalidate() {
    KSLogFoyer().debug("%@", KSFLoggingMethodProem(this));
    // All requesters must have disappeared or been removed first. The caller needs its own
    // reference to the tank until this returns, because letting go of the window below can release
    // the last other one.
    KS_ASSERT(_visibleRequesters.empty(), "cannot invalidate while actively hosting");
    if (_isolatedViewController && _isolatedViewController->parentViewController()) {
        _isolatedViewController->willMoveToParentViewController(nullptr);
        if (const std::shared_ptr<TKView> isolatedView = _isolatedViewController->viewIfLoaded()) {
            isolatedView->removeFromSuperview();
        }
        _isolatedViewController->removeFromParentViewController();
    }
    _isolatedViewController = nullptr;
    // Called even if no requester is active, so that a sharing policy cannot outlast the tank's
    // window.
    endSharingTouchesWithIsolatedViewForRequester(_activeRequester);
    if (_hostManager) {
        _hostManager->removeObserver(this);
        _hostManager = nullptr;
    }
    if (const std::shared_ptr<TKView> ownView = viewIfLoaded()) {
        ownView->removeFromSuperview();
    }
    // Removed explicitly, as the notification center would otherwise keep the blocks registered
    // after the tank has gone, each finding an expired pointer.
    for (const std::shared_ptr<Object>& token : _notificationTokens) {
        NotificationCenter::defaultCenter()->removeObserver(token);
    }
    _notificationTokens.clear();
    // Giving up the window breaks the circle in which window and tank hold each other; without
    // this the tank would never be destroyed.
    if (_isolationWindow) {
        _isolationWindow->setHidden(true);
        _isolationWindow = nullptr;
    }
    // The scene goes last, after the window that was created on it and the host manager that came
    // from it have been let go.
    if (_scene) {
        WKSceneManager::sharedInstance()->destroySceneWithTransitionContext(_scene->identifier(), nullptr);
        _scene = nullptr;
    }
}
