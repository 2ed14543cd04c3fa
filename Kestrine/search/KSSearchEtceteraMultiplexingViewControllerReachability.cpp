// The reachability half of the search hosts: the slide of the host's
// container and the tap above it that leaves the one-handed mode.
#include "base/KSShellServices.h"
#include "search/KSSearchEtceteraMultiplexingViewController.h"

#include "hardware/KSReachabilityManager.h"
#include "hardware/KSReachabilityWorkspaceEvent.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReachabilitySettings.h"
#include "settings/KSRootSettings.h"

#include "analytics/AnalyticsCounters.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUIIconFirmpressController.h"
#include "sillwork/SWEventQueueLock.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKNavigationController.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "toolkit/TKTextEffectsWindow.h"
#include "toolkit/TKTextSelectionNotifications.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKWorkspaceEventQueue.h"

namespace {

// Looked up afresh on each call, so a slide takes its animation and offset from the settings in
// force when it runs.
std::shared_ptr<KSReachabilitySettings> reachabilitySettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->reachabilitySettings();
}

} // namespace

bool KSSearchEtceteraMultiplexingViewController::reachabilitySupported() {
    return KSReachabilityManager::reachabilitySupported();
}

bool KSSearchEtceteraMultiplexingViewController::reachabilityModeActive() const {
    const auto manager = KSShellServices::current().hardware().reachabilityManagerIfExists();
    // No manager counts as an inactive mode.
    return manager && manager->reachabilityModeActive();
}

void KSSearchEtceteraMultiplexingViewController::setReachabilityEnabled(bool enabled) {
    if (enabled == _reachabilityEnabled) {
        return;
    }
    _reachabilityEnabled = enabled;
    _updateReachabilityObservation();
}

void KSSearchEtceteraMultiplexingViewController::_updateReachabilityObservation() {
    // While a constructor runs, no shared_ptr owns the host yet and weak_from_this() locks to
    // null, so there is no owning pointer to register. The enabled flag is already stored by then,
    // so a later call can act on it.
    const auto self = std::dynamic_pointer_cast<KSSearchEtceteraMultiplexingViewController>(weak_from_this().lock());
    if (!self) {
        // Still being made: viewDidLoad finishes the job.
        return;
    }
    const auto manager = KSShellServices::current().hardware().reachabilityManager();
    // Leaving keeps any recognizer already made, and enabling again reuses it.
    if (!_reachabilityEnabled || !reachabilitySupported()) {
        manager->removeObserver(this);
        return;
    }
    manager->addObserver(self);
    if (!_dismissReachabilityGesture) {
        // The host owns the recognizer, so its action holds the host weakly; a captured shared_ptr
        // would form a cycle and keep both alive.
        const std::weak_ptr<KSSearchEtceteraMultiplexingViewController> weakSelf = self;
        _dismissReachabilityGesture = std::make_shared<TKTapGestureRecognizer>(self, [weakSelf](TKGestureRecognizer& tap) {
            if (tap.state() != TKGestureRecognizerState::Recognized) {
                return;
            }
            if (const auto host = weakSelf.lock()) {
                host->dismissReachability();
            }
        });
        _dismissReachabilityGesture->setDelegate(self);
        _dismissReachabilityGesture->setEnabled(false);
    }
}

void KSSearchEtceteraMultiplexingViewController::handleReachabilityModeActivated() {
    // Only a host that has fully appeared reacts; one still appearing or disappearing gets neither
    // the tap nor the slide.
    if (appearState() != TKViewControllerAppearState::Appeared || !_shouldRespondToReachability()) {
        return;
    }
    if (_dismissReachabilityGesture) {
        _dismissReachabilityGesture->setEnabled(true);
        // The tap goes on the container's superview because the strip uncovered by the slide lies
        // outside the container itself.
        if (const auto view = _effectiveReachabilityGestureView()) {
            view->addGestureRecognizer(_dismissReachabilityGesture);
        }
    }
    _performReachabilityTransactionForActivateImmediately(true, true);
}

void KSSearchEtceteraMultiplexingViewController::handleReachabilityModeDeactivated() {
    if (appearState() != TKViewControllerAppearState::Appeared || !_shouldRespondToReachability()) {
        return;
    }
    if (_dismissReachabilityGesture) {
        _dismissReachabilityGesture->setEnabled(false);
        // Asks the recognizer for the view it is really attached to instead of working it out
        // again, since the container may have changed since activation.
        if (const auto view = _dismissReachabilityGesture->view()) {
            view->removeGestureRecognizer(_dismissReachabilityGesture);
        }
    }
    _performReachabilityTransactionForActivateImmediately(false, true);
}

void KSSearchEtceteraMultiplexingViewController::handleCancelReachabilityGesture() {
    // Counted before the mode is ended, because the check reads the manager's current state.
    if (reachabilityModeActive()) {
        AnalyticsAddValueForScalarKey(kDismissesByTouchMetricKey, 1);
    }
    KSShellServices::current().hardware().reachabilityManager()->deactivateReachabilityModeForObserver(this);
    // Runs this host's own deactivation directly, which removes the tap and requests the slide
    // back.
    handleReachabilityModeDeactivated();
}

void KSSearchEtceteraMultiplexingViewController::dismissReachability() {
    if (KSShellServices::current().hardware().reachabilityManager()->reachabilityEnabled()) {
        handleCancelReachabilityGesture();
    }
}

bool KSSearchEtceteraMultiplexingViewController::gestureRecognizerShouldReceiveTouch(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<TKTouch>& touch) {
    if (recognizer != _dismissReachabilityGesture) {
        return true;
    }
    const auto container = _effectiveReachabilityContainerView();
    // The location is in the container's own coordinates, which move with the slide. With the
    // container at the top and slid down by 300, a touch at 100 in the superview is at -200 and is
    // taken, while one at 450 is at 150 and is refused. Without a container the tap takes nothing.
    return container && touch->locationInView(container).y <= 0;
}

void KSSearchEtceteraMultiplexingViewController::notifyTextSelectionViewWillTranslateForReachability() {
    NotificationCenter::defaultCenter()->post(std::string(TKTextSelectionWillTranslateForReachabilityNotification));
}

void KSSearchEtceteraMultiplexingViewController::notifyTextSelectionViewDidTranslateForReachability() {
    NotificationCenter::defaultCenter()->post(std::string(TKTextSelectionDidTranslateForReachabilityNotification));
}

void KSSearchEtceteraMultiplexingViewController::setTextSelectionReachabilityOffsetActivating(const Point& offset,
                                                                                          bool activating) {
    // Both text-effects windows get the same offset, so text selection follows the content: {0, y}
    // with hosting on for activation, {0, 0} with it off for the way back.
    for (const auto& window : {TKTextEffectsWindow::sharedTextEffectsWindow(),
                               TKTextEffectsWindow::sharedTextEffectsWindowAboveStatusBar()}) {
        window->setUsesRemoteHosting(activating);
        window->setHostedWindowOffset(offset);
    }
}

// Picks the view to slide: the one set explicitly, else that of the nearest navigation controller
// among the ancestors, else the direct parent's, else the host's own. A host inside a plain
// controller inside a navigation controller therefore moves the navigation controller's view. The
// choice is made anew on each call.
std::shared_ptr<TKView> KSSearchEtceteraMultiplexingViewController::_effectiveReachabilityContainerView() {
    if (_reachabilityContainerView) {
        return _reachabilityContainerView;
    }
    for (auto ancestor = parentViewController(); ancestor; ancestor = ancestor->parentViewController()) {
        if (std::dynamic_pointer_cast<TKNavigationController>(ancestor)) {
            return ancestor->view();
        }
    }
    if (const auto parent = parentViewController()) {
        return parent->view();
    }
    return view();
}

std::shared_ptr<TKView> KSSearchEtceteraMultiplexingViewController::_effectiveReachabilityGestureView() {
    const auto container = _effectiveReachabilityContainerView();
    // Null while the container has no superview; activation then attaches no tap.
    return container ? container->superview() : nullptr;
}

bool KSSearchEtceteraMultiplexingViewController::_shouldRespondToReachability() {
    return !KSUIIconFirmpressController::_isPeekingOrShowing();
}

void KSSearchEtceteraMultiplexingViewController::_performReachabilityTransactionForActivateImmediately(bool activate,
                                                                                                      bool immediately) {
    if (!_reachabilityEnabled) {
        return;
    }
    // Counts slides in both directions, at the time of the request and not when the event runs.
    AnalyticsAddValueForScalarKey(KSReachabilityShellActivationMetricKey(className()), 1);
    const std::weak_ptr<KSSearchEtceteraMultiplexingViewController> weakSelf =
        sharedFromThis<KSSearchEtceteraMultiplexingViewController>();
    KSPerformReachabilityWorkspaceEvent<KSSearchEtceteraMultiplexingViewController>(
        kReachabilityEventName, weakSelf, immediately,
        [weakSelf, activate](const std::shared_ptr<KSSearchEtceteraMultiplexingViewController>& self,
                             std::function<void()> relinquish) {
            // Container and animation are resolved once the event runs, so changes made while it
            // was queued are respected.
            const auto container = self->_effectiveReachabilityContainerView();
            const auto factory = reachabilitySettings()->animationFactory();
            // Ends the event however the animation finished, since its flag is ignored. The
            // relinquish call stays outside the host check so that the event is given up even if
            // the host is gone.
            const auto finished = [weakSelf, relinquish](bool) {
                if (const auto host = weakSelf.lock()) {
                    host->notifyTextSelectionViewDidTranslateForReachability();
                }
                relinquish();
            };
            self->notifyTextSelectionViewWillTranslateForReachability();
            if (activate) {
                const auto window = container ? container->window() : nullptr;
                // A factor of 0.4 in a window 800 high gives a slide of 320. Without a window the
                // offset is 0, but the animation is still requested so that its completion ends
                // the event.
                const double y =
                    reachabilitySettings()->yOffsetFactor() * (window ? window->bounds().height() : 0);
                SWUIAnimationFactory::animateWithFactoryActionsCompletion(
                    factory,
                    [self, container, y] {
                        self->setTextSelectionReachabilityOffsetActivating({0, y}, true);
                        if (container) {
                            container->setTransform(AffineTransform::makeTranslation(0, y));
                        }
                        // Called among the animated actions, so view changes a subclass makes here
                        // move along with the slide.
                        self->reachabilityWillEnableWithOffset({0, y});
                    },
                    finished);
                return;
            }
            // The slide back starts in the completion of this dismissal, so the event is held
            // until both are over.
            KSUIIconFirmpressController::_dismissAnimatedWithCompletionHandler(
                true, [self, container, factory, finished] {
                    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
                        factory,
                        [self, container] {
                            self->setTextSelectionReachabilityOffsetActivating({0, 0}, false);
                            if (container) {
                                // Resets to the identity instead of subtracting the offset, so the
                                // way back does not depend on the y used for activation.
                                container->setTransform(AffineTransform{});
                            }
                            self->reachabilityWillDisable();
                        },
                        finished);
                });
        });
}
