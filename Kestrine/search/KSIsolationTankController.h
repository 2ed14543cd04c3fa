#pragma once

#include "base/KSNotifications.h"
#include "search/KSMultiplexedHostViewScreenRectObserver.h"

#include "toolkit/TKViewController.h"

#include "welkin/WKSceneHostManagerObserver.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class KSIsolationTankWindow;
class KSMultiplexedHostView;
class KSMultiplexedHostingObserver;
class RWSEventFocusDeferralProperties;
class RWSTouchDeliveryPolicyAssertion;
class TKScrollView;
class TKWindow;
class WKScene;
class WKSceneHostManager;

// The one place an isolated view controller lives: the root view controller
// of a tank window below the normal window level, in a scene of its own,
// with the isolated controller as its only child. Hosts (requesters) show it
// through a multiplexed host view each; the scene's host manager picks the
// one active requester, whose host view shows the scene live, while every
// other visible requester shows a snapshot. The tank mirrors the active
// requester's appearance onto the isolated controller, sizes itself to it,
// shares the touches on its content with the active host's window (and
// cancels one side's touches when a drag begins on the other), defers the
// hardware events of the active host's window to the tank window, continues
// its responder chain in the active host, and tells the active requester of
// presentations and text selections made inside the tank. When a host view
// moves on the screen while a requester is active, it posts
// "KSIsolationTankRectDidChangeNotification" with the tank window as object
// and the host view's rect on the screen, in the interface's orientation
// ("x", "y", "width", "height"), under
// "KSIsolationTankRectInScreenSpaceKey".
// Made and invalidated by KSIsolationManager. Main thread only.

class KSIsolationTankController final : public TKViewController,
                                        public WKSceneHostManagerObserver,
                                        public KSMultiplexedHostViewScreenRectObserver {
public:
    // Makes the tank, its window and its scene.
    static std::shared_ptr<KSIsolationTankController>
    withIsolatedViewController(std::shared_ptr<TKViewController> isolatedViewController);
    ~KSIsolationTankController() override;

    const std::shared_ptr<TKViewController>& isolatedViewController() const { return _isolatedViewController; }
    const std::shared_ptr<KSIsolationTankWindow>& isolationWindow() const { return _isolationWindow; }
    const std::shared_ptr<WKSceneHostManager>& hostManager() const { return _hostManager; }
    const std::string& activeRequester() const { return _activeRequester; }

    void hostViewScreenRectDidChange(KSMultiplexedHostView& hostView, const Rect& screenRect) override;
    const std::set<std::string>& visibleRequesters() const { return _visibleRequesters; }

    // --- For requesters, in this order: observer, host view, clipping, then appearance.
    void addHostingObserverForRequester(const std::shared_ptr<KSMultiplexedHostingObserver>& observer,
                                        const std::string& requester);
    // Not for the active requester: it disappears or is disabled first.
    void removeHostingObserverForRequester(const KSMultiplexedHostingObserver* observer,
                                           const std::string& requester);
    std::shared_ptr<KSMultiplexedHostView> multiplexedHostingViewForRequester(const std::string& requester);
    void disableClippingForRequester(bool disable, const std::string& requester);
    void viewWillAppearForRequester(bool animated, const std::string& requester);
    void viewDidAppearForRequester(bool animated, const std::string& requester);
    void viewWillDisappearForRequester(bool animated, const std::string& requester);
    void viewDidDisappearForRequester(bool animated, const std::string& requester);
    void viewDidMoveToWindowForRequester(const std::shared_ptr<TKWindow>& window, const std::string& requester);
    // Only the active requester's size counts.
    void viewWillTransitionToSizeWithTransitionCoordinatorForRequester(
        const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator,
        const std::string& requester);
    // Whether the requester may talk to the isolated controller directly.
    bool canForwardEventsToRealViewControllerForRequester(const std::string& requester) const;
    // Ends hosting for the requester when it is the active one.
    void explicitlyDisableHostingForRequester(const std::string& requester);

    // Ends the tank: no requester may be visible.
    void invalidate();

    // --- Touches (through the event server's touch-delivery policies).
    // Only for the active requester, and while both the tank's and the
    // host's windows have a context: the touches on the tank's content also
    // go to the host's window.
    void shareTouchesWithIsolatedViewForRequester(const std::string& requester);
    // Shares once the isolated content has appeared (or begun to, when the
    // observer does not wait for it), for the active requester, when not
    // sharing yet; answers whether it did.
    bool shareTouchesWithIsolatedViewIfNeededForRequester(const std::string& requester);
    // Ends sharing, whatever the requester.
    void endSharingTouchesWithIsolatedViewForRequester(const std::string& requester);
    bool isSharingTouchesWithIsolatedView() const { return _touchDeliveryPolicyAssertion != nullptr; }
    // Whether the tank window refuses hit tests: while the active requester
    // (or, without one, any) wants to share touches and sharing is not on yet.
    bool shouldSupressTouchesForIsolatedView() const;
    // Cancel the touches of the current touch sequence on the tank's context,
    // or on the requester's host context, until ended.
    void cancelTouchesInIsolatedViewForCurrentEventForRequester(const std::string& requester);
    void endCancelingTouchesInIsolatedViewForCurrentEventForRequester(const std::string& requester);
    bool isCancelingTouchesInIsolatedView() const { return _cancelTouchesInIsolatedViewAssertion != nullptr; }
    void cancelTouchesForCurrentEventInHostingContextForRequester(const std::string& requester);
    void endCancelingTouchesInHostingContextForCurrentEventForRequester(const std::string& requester);
    bool isCancelingTouchesInHostingContext() const { return _cancelTouchesInHostingViewAssertion != nullptr; }

    // --- Responders.
    // The window of the active requester's host view; none without one.
    std::shared_ptr<TKWindow> hostWindowForActiveRequester() const;
    // That window while a first responder sits in the tank window; else none.
    std::shared_ptr<TKWindow> hostWindowForFirstResponderInIsolation() const;
    // The active requester's host view's next responder, when it has one.
    std::shared_ptr<TKResponder> nextResponder() const override;
    // The controllers presented from inside the tank that are still up.
    std::vector<std::shared_ptr<TKViewController>> presentedViewControllers() const;

    void loadView() override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    bool shouldAutomaticallyForwardRotationMethods() const override { return false; }

    void sceneHostManagerWillActivateRequester(const std::shared_ptr<WKSceneHostManager>& manager,
                                               const std::string& requester) override;
    void sceneHostManagerWillDeactivateRequester(const std::shared_ptr<WKSceneHostManager>& manager,
                                                 const std::string& requester) override;

    explicit KSIsolationTankController(std::shared_ptr<TKViewController> isolatedViewController);

private:
    struct Observer {
        std::weak_ptr<KSMultiplexedHostingObserver> observer;
        const KSMultiplexedHostingObserver* identity = nullptr;
    };

    std::shared_ptr<KSMultiplexedHostingObserver> _observerForRequester(const std::string& requester) const;
    std::shared_ptr<KSMultiplexedHostView> _hostViewForRequester(const std::string& requester) const;
    void _prepareForHostingIfNeeded();
    void _updateAppearStateForRequesterAnimated(const std::string& requester, bool animated);
    // A requester that shows no snapshot gets one: its observer's own, else the host manager's.
    void _giveSnapshotIfNeededToRequester(const std::string& requester);
    void _disableHostingForRequester(const std::string& requester);
    // Ends the isolated controller's appearance transition at (not) visible.
    void _endIsolatedAppearanceTransitionVisible(bool visible);
    void _setTankWindowHidden(bool hidden);
    void _observeNotifications();
    void _scrollViewDragDidChange(const std::shared_ptr<TKScrollView>& scrollView, bool begins);
    void _textSelectionDidChange(void (KSMultiplexedHostingObserver::*operation)());
    std::shared_ptr<TKView> _touchViewForRequester(const std::string& requester) const;
    // Cancels the current touch sequence's touches on the context, in place
    // of what `assertion` cancelled; `failuresAreErrors` picks the log level.
    void _cancelTouchesOfContextIdForCurrentEvent(std::uint32_t contextId,
                                                  std::shared_ptr<RWSTouchDeliveryPolicyAssertion>& assertion,
                                                  bool failuresAreErrors);
    void _presentationNotification(const std::shared_ptr<Object>& object,
                                   void (KSMultiplexedHostingObserver::*operation)(
                                       const std::shared_ptr<TKViewController>&),
                                   bool joins, bool leaves);
    std::shared_ptr<const RWSEventFocusDeferralProperties> _deferralPropertiesForContextId(std::uint32_t contextId) const;
    std::uint32_t _hostContextIdForRequester(const std::string& requester) const;

    std::shared_ptr<TKViewController> _isolatedViewController;
    std::shared_ptr<KSIsolationTankWindow> _isolationWindow;
    std::shared_ptr<WKScene> _scene;
    std::shared_ptr<WKSceneHostManager> _hostManager;
    std::set<std::string> _visibleRequesters;
    std::string _activeRequester;
    std::map<std::string, Observer> _identifiersToObservers;
    std::map<std::string, std::weak_ptr<KSMultiplexedHostView>> _identifiersToHostViews;
    std::map<std::string, std::shared_ptr<const RWSEventFocusDeferralProperties>> _identifiersToDeferralProperties;
    std::vector<std::weak_ptr<TKViewController>> _presentedViewControllers;
    std::vector<std::shared_ptr<Object>> _notificationTokens;
    std::shared_ptr<RWSTouchDeliveryPolicyAssertion> _touchDeliveryPolicyAssertion;
    std::shared_ptr<RWSTouchDeliveryPolicyAssertion> _cancelTouchesInIsolatedViewAssertion;
    std::shared_ptr<RWSTouchDeliveryPolicyAssertion> _cancelTouchesInHostingViewAssertion;

    // Has the first responders inside the tank window resign.
    void _resignAnyFirstResponderInIsolatedWindow();
    // Dismisses, without animation, everything presented from inside the
    // tank; the completion runs on the main queue once all are gone.
    void _dismissPresentedViewControllersWithCompletion(std::function<void()> completion);
    void _addHIDEventDeferralForRequester(const std::string& requester);
    void _removeHIDEventDeferralForRequester(const std::string& requester);
};
