/*
 * Shows and hides the notification centre's sheet, on request or under a finger. _transitionState
 * is 0 at rest, 1 while showing and 2 while hiding; _presentedState is 0 with nothing up, 1 with
 * the tab alone and 2 with the sheet up. A transition context stays in _activeTransitionContext
 * from its making to its end, and a hide asked for during a show waits inside it. Set-up methods
 * raise the transition state, the sheet is then placed by the height of its bottom edge, and
 * _cleanupAfterTransition settles both states and releases what the set-up took.
 */
#include "notifications/KSNotificationCenterController.h"

#include "base/KSShellServices.h"
#include "notifications/KSNotificationCenterBounceAnimator.h"
#include "notifications/KSNotificationCenterInteractiveTransition.h"
#include "notifications/KSNotificationCenterTransitionContext.h"
#include "notifications/KSNotificationCenterViewController.h"
#include "notifications/KSNotificationCenterWithSearchViewController.h"
#include "scenes/KSSceneEdgeReveal.h"

#include "applications/KSApplication.h"
#include "applications/KSSnapshotImageUtilities.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSOrientationLockManager.h"
#include "banners/KSBannerController.h"
#include "banners/KSBulletinRootViewController.h"
#include "banners/KSBulletinWindow.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSGraphicsQuality.h"
#include "base/KSLog.h"
#include "base/KSTracePointSink.h"
#include "hardware/KSReachabilityManager.h"
#include "hardware/KSScreenEdgePanGestureRecognizer.h"
#include "hardware/KSSystemGestureManager.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSUIController.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "lock/KSLockScreenActionContextFactory.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSLockStateAggregator.h"
#include "lock/KSUserAuthenticationController.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSWindowHidingManager.h"
#include "settings/KSNotificationCenterSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "workspace/KSLockScreenActionContext.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DelayedMessages.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "kestrineuiservices/KSUIChevronView.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWEventQueueLock.h"
#include "sillwork/SWFloat.h"
#include "tidings/TDBulletin.h"
#include "toolkit/TKDynamicValueAnimation.h"
#include "toolkit/TKHapticEngine.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLongPressGestureRecognizer.h"
#include "toolkit/TKMotionEffects.h"
#include "toolkit/TKPageControl.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKViewAnimation.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKSDisplayLayoutElement.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKScene.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kOrientationLockReason = "KSNotificationCenterControllerOrientationLockForShowList";
// The key under which the timed hide of the tab is both scheduled and cancelled; the two must use
// the same one, or a cancel would miss the waiting request.
constexpr const char* kHideGrabberMessage = "_hideGrabberForSystemGesture";
constexpr std::uint32_t kTracePointSharedInstanceBegin = 0x2B842FF8;
constexpr std::uint32_t kTracePointSharedInstanceEnd = 0x2B842FFC;
constexpr std::int64_t kResignActiveReason = 1;
constexpr std::int64_t kDisplayLayoutRole = 4;
constexpr long kPartialPulldownImpactStyle = 1;
constexpr long kFullGraphicsQuality = 100;
// A touch after the set-up brings the sheet to the finger within this time, but never quicker than
// kMinimumCatchUp.
constexpr double kTouchCatchUpDuration = 0.2;
constexpr double kMinimumCatchUp = 0.15384615384615385;
// Vertical velocities are positive downward, so this one points up. It stands in for the finger's
// own velocity when a pull ends too short.
constexpr double kEndWithoutRevealVelocity = -100;

Logger& gestureLog() {
    return KSLogSystemGestureNotificationCenter();
}

DelayedMessages& delayedMessages() {
    return RunLoop::main().delayedMessages();
}

std::shared_ptr<KSBulletinWindowController> bulletinWindowController() {
    return KSShellServices::current().banners().bulletinWindowController();
}

std::shared_ptr<KSBannerController> bannerController() {
    return KSShellServices::current().banners().bannerControllerIfExists();
}

// Looks at an existing banner controller and takes the lack of one as no banner, so that asking
// does not depend on banners having been used.
bool bannerIsShowing() {
    const auto banners = bannerController();
    return banners && banners->isShowingBanner();
}

const char* yesOrNo(bool value) {
    return value ? "YES" : "NO";
}

double mediaTime() {
    return Clock::current().mediaTime();
}

// The pan up from the sheet's bottom grabber strip: it starts anywhere in the
// strip's height, not only where the touch controller flags the screen's edge.
class KSNotificationCenterDismissScreenEdgePanGestureRecognizer final : public TKScreenEdgePanGestureRecognizer {
public:
    using TKScreenEdgePanGestureRecognizer::TKScreenEdgePanGestureRecognizer;

    bool _shouldUsePomaceFlags() const override { return false; }
};

} // namespace

// The object is made first and set up afterwards, because _init hands out shared pointers to it,
// and those cannot be had inside a constructor.
std::shared_ptr<KSNotificationCenterController> KSNotificationCenterController::create() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(kTracePointSharedInstanceBegin);
    auto controller = std::make_shared<KSNotificationCenterController>(TKMotionEffects::sharedInstance());
    controller->_init();
    KSTracePoint(kTracePointSharedInstanceEnd);
    // The sheet's first layout waits for a later turn of the main queue, so the caller does not
    // pay for it here. The weak pointer lets the block do nothing if the controller has gone by
    // then.
    DispatchQueue::main()->async([weakController = std::weak_ptr(controller)] {
        if (const auto self = weakController.lock()) {
            TKView::performWithoutAnimation([&] { self->_viewController->view()->layoutIfNeeded(); });
        }
    });
    return controller;
}

std::shared_ptr<KSNotificationCenterController> KSNotificationServices::notificationCenterController() {
    return _made(_notificationCenterController, &KSNotificationCenterController::create);
}

KSNotificationCenterController::~KSNotificationCenterController() {
    // A waiting hide of the tab is filed under this object's address, so it is withdrawn before
    // the address becomes invalid.
    delayedMessages().cancelAllPerformRequests(this);
    if (const auto reachability = KSShellServices::current().hardware().reachabilityManagerIfExists()) {
        reachability->removeObserver(this);
    }
}

void KSNotificationCenterController::_init() {
    // The view controller comes first: the observers and gesture handlers set up below all lead to
    // code that uses it without a null test.
    _viewController = std::make_shared<KSNotificationCenterViewController>();
    _viewController->setDelegate(std::weak_ptr(sharedFromThis<KSNotificationCenterController>()));
    _settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->notificationCenterSettings();
    _observeShellEvents();
    if (KSReachabilityManager::reachabilitySupported()) {
        KSShellServices::current().hardware().reachabilityManager()->addObserver(
            sharedFromThis<KSNotificationCenterController>());
    }

    const std::weak_ptr<KSNotificationCenterController> weakSelf =
        sharedFromThis<KSNotificationCenterController>();
    // The controller owns the recogniser, so the handler holds the controller weakly; a strong
    // capture would make a cycle that keeps both alive.
    _showSystemGestureRecognizer = std::make_shared<KSScreenEdgePanGestureRecognizer>(
        shared_from_this(), [weakSelf](TKGestureRecognizer& recognizer) {
            if (const auto self = weakSelf.lock()) {
                self->_handleShowNotificationCenterGesture(recognizer);
            }
        });
    _showSystemGestureRecognizer->setEdges(TKRectEdgeTop);
    KSSetStylusTouchesAllowed(*_showSystemGestureRecognizer, false);
    _showSystemGestureRecognizer->setDelegate(
        std::dynamic_pointer_cast<TKGestureRecognizerDelegate>(shared_from_this()));
    // Filed under the same gesture type that gestureRecognizerShouldBegin later asks the manager
    // about. The two must agree, or the permission checked would belong to another gesture.
    KSShellServices::current().hardware().mainDisplaySystemGestureManager()->addGestureRecognizerWithType(
        _showSystemGestureRecognizer, KSSystemGestureTypeShowNotificationCenter);

    // Made here but not yet taken. _setupForViewPresentation acquires it and activates the layout
    // element below; _cleanupAfterTransition gives both back once nothing is presented.
    _resignActiveAssertion = std::make_shared<TKApplicationSceneDeactivationAssertion>(kResignActiveReason);
    _displayLayoutElement = std::make_shared<WKDisplayLayoutElement>(
        WKSDisplayType::Main, std::string(WKSDisplayLayoutElementNotificationCenterIdentifier),
        WKSDisplayLayoutElementClass::forClass<KSSDisplayLayoutElement>());
    _viewController->setBlursBackground(true);
}

void KSNotificationCenterController::_observeShellEvents() {
    const auto center = NotificationCenter::defaultCenter();
    // The blocks below capture a bare this, so they rely on the centre to stop calling them once
    // this weak observer has expired.
    const std::weak_ptr<Object> weakSelf = shared_from_this();
    center->addObserver(weakSelf, std::string(KSBacklightFadeFinishedNotification), nullptr,
                        [this](const Notification&) { _handleBacklightFadeFinished(); });
    center->addObserver(weakSelf, std::string(KSLockScreenUIDidLockNotification), nullptr,
                        [this](const Notification&) { _handleUIDidLock(); });
    center->addObserver(weakSelf, std::string(KSBiometricEventMonitorHasAuthenticated), nullptr,
                        [this](const Notification&) { biometricEventMonitorDidAuthenticate(); });
    center->addObserver(weakSelf, std::string(KSNotificationCenterDismissRequestNotification), nullptr,
                        [this](const Notification&) { dismissAnimated(true); });
}

void KSNotificationCenterController::biometricEventMonitorDidAuthenticate() {
    // A sheet that is not visible is left alone when the user authenticates.
    if (isVisible()) {
        _updateForChangeInLockedState();
    }
}

void KSNotificationCenterController::_updateForChangeInLockedState() {
    _viewController->updateForChangeInLockedState();
}

void KSNotificationCenterController::handleReachabilityModeActivated() {
    // While the sheet is moving, a finger or an animation sets its position, so a reachability
    // change is passed on only to a visible sheet at rest. The deactivation below follows the same
    // rule.
    if (!isTransitioning() && isVisible()) {
        _viewController->handleReachabilityModeActivated();
    }
}

void KSNotificationCenterController::handleReachabilityModeDeactivated() {
    if (!isTransitioning() && isVisible()) {
        _viewController->handleReachabilityModeDeactivated();
    }
}

std::shared_ptr<TKWindow> KSNotificationCenterController::window() const {
    // Asking for the window must not load the sheet's view, hence viewIfLoaded. A loaded sheet
    // that is not visible also answers null, so callers cannot take its window for one in use.
    const auto view = _viewController->viewIfLoaded();
    return view && isVisible() ? view->window() : nullptr;
}

std::shared_ptr<TKDynamicValueAnimation>
KSNotificationCenterController::newDynamicAnimationForShowTargetValueWithInitialValueVelocityExtraPull(
    bool show, double target, double initial, double velocity, bool extraPull) {
    auto animation =
        std::make_shared<TKDynamicValueAnimation>(initial, target, velocity, extraPull ? 0.03f : 0.01f, 0, 1);
    // The target doubles as a wall on the side the sheet travels toward. A show from 200 to 800
    // gets 800 as its upper boundary, and a hide from 300 to 0 gets 0 as its lower one, so a fast
    // release is held at the resting place.
    if (show) {
        animation->setUpperBoundary(target);
    } else {
        animation->setLowerBoundary(target);
    }
    return animation;
}

// --- Showing

void KSNotificationCenterController::presentAnimated(bool animated) {
    const std::weak_ptr<KSNotificationCenterController> weakSelf =
        sharedFromThis<KSNotificationCenterController>();
    // A request to present goes through the workspace's event queue, so it takes its turn with
    // other workspace events instead of cutting into one that is running.
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    queue->executeOrPrependEvent(
        SWEventQueueEvent::eventWithNameHandler(std::string(kPresentEventName), [weakSelf, queue, animated] {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            // The lock is taken inside the event and captured by the completion, so the queue
            // stays held until the sheet has come to its end. It is given up even if the
            // controller has gone; only the chevron needs the controller. A path that never ran
            // the completion would keep the queue locked.
            auto lock = queue->acquireLockForReason(std::string(kPresentEventName));
            self->presentAnimatedCompletion(animated, [weakSelf, lock] {
                if (const auto controller = weakSelf.lock()) {
                    controller->_setChevronStateAnimated(-1);
                }
                lock->relinquish();
            });
        }));
}

void KSNotificationCenterController::presentAnimatedPresentationTypeCompletion(
    bool animated, std::int64_t type, std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    if (_viewController->parentViewController()) {
        // Already installed: the sheet is up or on its way.
        if (type == 1 && !_viewController->searchIsDismissingFromPartialPulldown()) {
            _viewController->presentSearchForHardwareKeyboardWithCompletion(nullptr);
        }
        if (completion) {
            completion();
        }
        return;
    }
    // A context without an installed sheet means that another transition is still in hand. Nothing
    // new starts, but the completion runs all the same, as it does above, so a caller waiting on
    // it is not left hanging.
    if (_activeTransitionContext) {
        if (completion) {
            completion();
        }
        return;
    }
    // Becoming a window client also holds the orientation, so it happens before the transition
    // starts and the sheet cannot be laid out for one orientation and shown in another.
    _registerNotificationCenterBulletinWindowClient();
    const auto context = _newViewControllerTransitionContextForPresentationInteractive(true, false);
    context->setWantsAnimation(animated);
    context->presentationType = type;
    if (completion) {
        // The flag telling whether the transition finished is dropped: the caller learns that the
        // show has ended, not whether it was cut short.
        context->completion = [completion = std::move(completion)](bool) { completion(); };
    }
    context->startTransition();
}

// --- Hiding

void KSNotificationCenterController::dismissAnimatedFromCurrentStateWithStepperCompletion(
    bool animated, bool fromCurrentState, std::function<void(double)> stepper,
    std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    // Search pulled down part way has to collapse before the sheet can leave. The work is packed
    // into a block that comes back through
    // _dismissPartialPulldownAnimatedFromCurrentStateWithStepperCompletion, which collapses the
    // search and then calls this method again for the sheet itself.
    if (_viewController->searchIsPresentedFromPartialPulldown()) {
        auto collapse = [weakSelf = std::weak_ptr(sharedFromThis<KSNotificationCenterController>()), animated,
                         fromCurrentState, stepper, completion] {
            if (const auto self = weakSelf.lock()) {
                self->_dismissPartialPulldownAnimatedFromCurrentStateWithStepperCompletion(
                    animated, fromCurrentState, stepper, completion);
            }
        };
        if (const auto context = _activeTransitionContext) {
            // With a transition still open, the collapse is chained behind the completion already
            // there, which keeps its place and its flag. It then waits for another turn of the
            // main queue, because this completion runs in the middle of transitionDidFinish, and a
            // new dismissal must not start before that has returned.
            context->completion = [old = std::move(context->completion), collapse](bool finished) {
                if (old) {
                    old(finished);
                }
                DispatchQueue::main()->async(collapse);
            };
        } else {
            collapse();
        }
        return;
    }
    const auto context = _activeTransitionContext;
    // Two kinds of open transition can still be turned into this dismissal: a show that has not
    // been cancelled, and a hide by finger that was cancelled and is therefore bringing the sheet
    // back.
    const bool ongoingShow = context && context->isPresenting() && !context->transitionWasCancelled();
    const bool reversedHide = context && !context->isPresenting() && context->initiallyInteractive() &&
                              context->transitionWasCancelled();
    // Nothing is started for a sheet that is not visible, a search that is already collapsing or a
    // hide that is already under way. For instance, a second call during an animated hide finds a
    // context that is neither an ongoing show nor a reversed hide; its completion runs at once and
    // the first hide carries on.
    if (_viewController->searchIsDismissingFromPartialPulldown() || !isVisible() ||
        !(ongoingShow || !context || reversedHide)) {
        if (completion) {
            completion();
        }
        return;
    }
    auto start = [weakSelf = std::weak_ptr(sharedFromThis<KSNotificationCenterController>()), animated,
                  fromCurrentState, stepper = std::move(stepper), completion = std::move(completion)] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        if (self->_activeTransitionContext) {
            KSLogCommon().debug("%s: already have an active transition context: %@", "dismissAnimated",
                                self->_activeTransitionContext->description());
        }
        // The new context becomes the active one as soon as it is made, before it starts. While a
        // banner is being sent away below, this marks the dismissal as pending, and the banner's
        // completion can tell whether it still holds the place.
        const auto dismissal =
            self->_newViewControllerTransitionContextForPresentationInteractive(false, false);
        dismissal->setWantsAnimation(animated);
        dismissal->stepper = stepper;
        dismissal->fromCurrentState = fromCurrentState;
        if (completion) {
            dismissal->completion = [completion](bool) { completion(); };
        }
        if (!bannerIsShowing()) {
            dismissal->startTransition();
            return;
        }
        // Reason 6: the notification centre is dismissing. The centre goes up once
        // the banner over it has gone, unless another transition has taken its place.
        KSShellServices::current().banners().bannerController()->dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(
            true, 6, true, [weakSelf, weakDismissal = std::weak_ptr(dismissal)] {
                const auto self = weakSelf.lock();
                const auto dismissal = weakDismissal.lock();
                if (self && dismissal && self->_activeTransitionContext == dismissal) {
                    dismissal->startTransition();
                }
            });
    };
    if (!context) {
        start();
        return;
    }
    // The dismissal waits inside the open context, and transitionDidFinish runs it. It must be
    // stored before the cancel below, because cancelTransitionWithCompletionSpeedCompletionCurve
    // looks for it: finding it, that method leaves the sheet where it is for the dismissal to
    // move, instead of settling it first.
    context->pendingTransition = std::move(start);
    if (ongoingShow && context->isInteractive()) {
        context->cancelInteractiveTransition();
    }
    // Cancelling may already have ended the context, so its state is asked for again. One that is
    // still running is completed here, which lets the waiting dismissal start.
    if (context->isTransitioning()) {
        context->completeTransition(!context->transitionWasCancelled());
    }
}

void KSNotificationCenterController::_dismissPartialPulldownAnimatedFromCurrentStateWithStepperCompletion(
    bool animated, bool fromCurrentState, std::function<void(double)> stepper,
    std::function<void()> completion) {
    // The search collapses with the animation the caller asked for. The sheet's own dismissal then
    // runs without one, since the collapse has been the visible motion; the stepper and the
    // completion go with this second step.
    _viewController->dismissPartialPulldownQuesaAnimatedCompletion(
        animated, [weakSelf = std::weak_ptr(sharedFromThis<KSNotificationCenterController>()),
                   fromCurrentState, stepper = std::move(stepper), completion = std::move(completion)] {
            if (const auto self = weakSelf.lock()) {
                self->dismissAnimatedFromCurrentStateWithStepperCompletion(false, fromCurrentState, stepper,
                                                                           completion);
            }
        });
}

void KSNotificationCenterController::dismissPartialPulldownQuesaAnimatedCompletion(
    bool animated, std::function<void()> completion) {
    // This takes down the whole sheet and not just the search: the helper goes on to dismiss the
    // notification centre when the search has collapsed.
    _dismissPartialPulldownAnimatedFromCurrentStateWithStepperCompletion(animated, true, nullptr,
                                                                         std::move(completion));
}

// --- Actions that need the device unlocked

namespace {
// Where a notification action was chosen: the notification centre, and its lock-screen stand-in.
constexpr std::int64_t kActionOriginNotificationCenter = 1;
constexpr std::int64_t kActionOriginLockScreen = 6;
} // namespace

bool KSNotificationCenterController::handleActionForBulletinWithCompletion(
    const std::optional<TDBulletinAction>& action, const std::shared_ptr<const TDBulletin>& bulletin,
    std::function<void()> completion) {
    // Both blocks carry the completion, but one path uses it for a given action. Run at once, the
    // action calls it even when the bulletin has no block to offer, and the result is then false.
    // When the action has to wait, the lock screen's context has been given it instead.
    return _handleActionOrRequestWithDefaultActionLockedAction(
        [action, bulletin, completion] {
            bool result = false;
            if (bulletin && action) {
                if (const auto block = TDBulletin::actionBlockForActionWithOrigin(*action, kActionOriginNotificationCenter)) {
                    result = block();
                }
            }
            if (completion)
                completion();
            return result;
        },
        [action, bulletin, completion] {
            return KSShellServices::current()
                .lock().lockScreenActionContextFactory()
                ->lockScreenActionContextForBulletin(bulletin, action, kActionOriginLockScreen, false,
                                                     completion);
        });
}

bool KSNotificationCenterController::_handleActionOrRequestWithDefaultActionLockedAction(
    const std::function<bool()>& defaultAction,
    const std::function<std::shared_ptr<KSLockScreenActionContext>()>& lockedAction) {
    // The context is built before anything is decided, because it says what the action needs.
    // Unlocking is tested before authentication, and an action that needs neither, or whose needs
    // are already met, runs at once. In the two cases that put the action off, false means that it
    // has not run yet.
    const auto context = lockedAction();
    if (context && context->requiresUIUnlock() &&
        KSShellServices::current().lock().lockStateAggregator()->hasAnyLockState()) {
        _handleActionContextRequiringUIUnlock(context);
        return false;
    }
    const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto lockScreen = lockManager ? lockManager->lockScreenViewController() : nullptr;
    const auto authentication = KSUserAuthenticationController::sharedInstanceIfExists();
    // The lock screen's answer is optional, and it must be exactly false to hold the action back.
    // An empty answer does not equal false, so the action then goes straight to its default.
    if (context && context->requiresAuthentication() && !(authentication && authentication->isAuthenticated()) &&
        lockScreen && lockScreen->hasAuthenticatedForNotificationAction() == std::optional<bool>(false)) {
        _handleActionContextRequiringAuthentication(context);
        return false;
    }
    return defaultAction();
}

void KSNotificationCenterController::_handleActionContextRequiringUIUnlock(
    const std::shared_ptr<KSLockScreenActionContext>& context) {
    const auto lockManager = KSShellServices::current().lock().lockScreenManager();
    // The device can have a lock state while the UI is open. The UI is then locked first, without
    // animation and with the screen left on, so that there is a lock screen to unlock from.
    if (!lockManager->isUILocked()) {
        lockManager->lockUIFromSourceWithOptions(
            KSLockSource::NotificationCenter,
            {.animateLockScreenActivation = false, .useScreenOffMode = false});
    }
    // The lock screen asks for it once the UI unlocks.
    _lockScreenActionContext = context;
    // The context is stored before this attempt, so an unlock that goes through at once already
    // finds the action waiting.
    if (const auto& lockScreen = lockManager->lockScreenViewController()) {
        lockScreen->attemptToUnlockUIFromNotification();
    }
}

void KSNotificationCenterController::_handleActionContextRequiringAuthentication(
    const std::shared_ptr<KSLockScreenActionContext>& context) {
    // The sheet goes away before the lock screen asks for authentication. The action runs only if
    // that succeeds; after a failure it is dropped with the context and not tried again.
    dismissAnimated(true);
    const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto lockScreen = lockManager ? lockManager->lockScreenViewController() : nullptr;
    if (!lockScreen) return;
    lockScreen->authenticateForNotificationActionWithCompletion([context](bool succeeded) {
        if (succeeded && context->action()) context->action()();
    });
}

bool KSNotificationCenterController::handleMenuButtonTap() {
    // The tab is dealt with before the visibility test, so a press can send away a tab standing
    // alone even though the method may then answer false, meaning that the press was not used up
    // here.
    hideGrabberAnimatedCompletion(true, nullptr);
    // A banner coming or going over the sheet keeps it.
    const auto banners = bannerController();
    // It takes both halves to keep the sheet: a banner that has settled does not stand in the way
    // of the press, only one that is in motion.
    if (!isVisible() || (banners && banners->isShowingBanner() && banners->isTransitioningBanner())) {
        return false;
    }
    dismissAnimated(true);
    return true;
}

void KSNotificationCenterController::hideGrabberAnimatedCompletion(bool animated,
                                                                   std::function<void()> completion) {
    // The completion travels with the dismissal, so it is not called when there is no tab that may
    // be hidden. Callers must not wait on it for the tab's state.
    if (canShowHideGrabberView() && isGrabberVisible()) {
        dismissAnimatedCompletion(animated, std::move(completion));
    }
}

// --- The transition context

std::shared_ptr<KSNotificationCenterTransitionContext>
KSNotificationCenterController::_newViewControllerTransitionContextForPresentationInteractive(
    bool presenting, bool interactive) {
    auto context = std::make_shared<KSNotificationCenterTransitionContext>();
    const auto self = sharedFromThis<KSNotificationCenterController>();
    // The controller plays both parts: as delegate it hears the transition begin and finish, and
    // as animator it moves the sheet.
    context->setDelegate(std::weak_ptr<KSViewControllerTransitionContextDelegate>(self));
    context->setAnimator(self);
    // The interactor is what makes a transition follow a finger. Without one, the context is
    // driven by animateTransition, and updateTransitionWithTouchLocationVelocity finds nothing to
    // pass its progress to.
    if (interactive) {
        context->setInteractor(std::make_shared<KSNotificationCenterInteractiveTransition>());
    }
    context->setContainerView(bulletinWindowController()->rootViewController()->view());
    context->setViewControllerForKey(_viewController, presenting ? TKTransitionContextToViewControllerKey
                                                                 : TKTransitionContextFromViewControllerKey);
    context->setViewForKey(_viewController->view(),
                           presenting ? TKTransitionContextToViewKey : TKTransitionContextFromViewKey);
    // Made active before it is started, because starting calls back into transitionDidBegin and
    // the set-up methods, which read the context from this member. Callers check for, or finish
    // with, an earlier context first, as it would be replaced here.
    _activeTransitionContext = context;
    return context;
}

void KSNotificationCenterController::transitionDidBegin(
    const std::shared_ptr<KSViewControllerTransitionContext>& base) {
    // The contexts this controller starts all come from the factory above, so the static cast
    // holds.
    const auto context = std::static_pointer_cast<KSNotificationCenterTransitionContext>(base);
    if (!context->wantsAnimation()) {
        return;
    }
    _viewController->prepareForTransition();
    // Without a finger there is nothing more to do here: the animator does the set-up and the
    // motion. With one, a show is set up now, while a hide was already set up by
    // _beginDismissalWithTouchLocation and needs only to be brought to the finger.
    if (!context->isInteractive()) {
        return;
    }
    if (context->isPresenting()) {
        _beginPresentationWithTouchLocationPresentationBegunHandler(context->initialTouchLocation,
                                                                    context->presentationBegunHandler);
        return;
    }
    const Point location = context->initialTouchLocation;
    TKView::animateWithDurationAnimations(kTouchCatchUpDuration, [this, location] {
        _viewController->positionContentForTouchAtLocation(location);
    });
}

void KSNotificationCenterController::animateTransition(
    const std::shared_ptr<TKViewControllerContextTransitioning>&) {
    _transitionNonInteractively();
}

void KSNotificationCenterController::_transitionNonInteractively() {
    const auto context = _activeTransitionContext;
    if (!context) {
        return;
    }
    // These values are read before anything moves, because a transition without animation ends
    // inside this call and its clean-up closes the context.
    const bool presenting = context->isPresenting();
    const bool animated = context->isAnimated();
    const auto stepper = context->stepper;
    if (presenting) {
        // The hiding manager owns the alphas of the windows it may hide.
        if (const auto window = bulletinWindowController()->window()) {
            KSShellServices::current().scenes().windowHidingManager()->setAlphaForWindow(1, window);
        }
    } else {
        NotificationCenter::defaultCenter()->post(
            std::string(KSNotificationCenterControllerWillDismissNotification));
        // A bounce still running from the show would go on placing the sheet on every frame and
        // work against the hide.
        if (_currentBounceAnimator) {
            _currentBounceAnimator->stop();
        }
    }
    const std::weak_ptr<KSNotificationCenterController> weakSelf =
        sharedFromThis<KSNotificationCenterController>();
    const auto finish = [weakSelf, presenting] {
        if (const auto self = weakSelf.lock()) {
            self->_cleanupAfterTransition(presenting);
        }
    };
    // Search shown from a partial pull leaves by its own animation. The dismissal is set up first
    // so that the transition state is 2 when the clean-up comes, then the search carries the sheet
    // away.
    if (!presenting && _viewController->searchIsPresentedFromPartialPulldown()) {
        _setupForDismissal();
        _viewController->dismissPartialPulldownQuesaAnimatedCompletion(animated, finish);
        return;
    }
    // With no animation the sheet is placed and the clean-up runs before this method returns, so
    // the caller's completion can run inside the call that started the transition.
    if (!animated) {
        _transitionNonInteractivelyForPresentationStepper(presenting, stepper);
        finish();
        return;
    }
    if (presenting) {
        // An animated presentation is a fling.
        _beginPresentationWithTouchLocationPresentationBegunHandler({}, nullptr);
        _endTransitionWithVelocityCompletion({0, kPresentationFlingVelocity}, finish);
        return;
    }
    // Starting from the current state lets a hide that interrupts a motion begin where the sheet
    // is seen on the screen, not at the place the earlier motion was heading for.
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        kTransitionAnimationDuration, 0,
        context->fromCurrentState ? TKViewAnimationOptionBeginFromCurrentState : 0,
        [this, stepper] { _transitionNonInteractivelyForPresentationStepper(false, stepper); },
        [finish](bool) { finish(); });
}

void KSNotificationCenterController::_transitionNonInteractivelyForPresentationStepper(
    bool presenting, const std::function<void(double)>& stepper) {
    // The sheet moves here in two situations: when a motion under way is turned round, or when it
    // is at rest on the other side. A hide with nothing presented, or a show of something already
    // presented, falls through both tests and changes nothing, not even the transition state.
    const bool reversed = (_transitionState == 1 && !presenting) || (_transitionState == 2 && presenting);
    const bool fromRest = _transitionState == 0 && (presenting ? _presentedState == 0 : _presentedState != 0);
    if (!reversed && !fromRest) {
        return;
    }
    const auto setUp = [&] {
        if (presenting) {
            _setupForPresentationWithTouchLocation({});
        } else {
            _setupForDismissal();
        }
    };
    // A motion being turned round is set up within the surrounding animation, so its changes blend
    // in. From rest, the set-up must not animate, or the sheet would be seen being laid out; the
    // move below is then the part that animates.
    if (_transitionState != 0) {
        setUp();
    } else {
        TKView::performWithoutAnimation(setUp);
    }
    const auto window = bulletinWindowController()->window();
    // The sheet is placed by its bottom edge: the window's bottom for a show, 0 for a hide. In a
    // window 800 high, a show aims at 800 and a hide at 0, which puts the sheet just above the
    // top.
    const Point target = presenting && window ? Point{0, window->bounds().maxY()} : Point{};
    const Rect old = _viewController->contentFrame();
    const Rect now = _viewController->positionContentForTouchAtLocation(target);
    if (stepper) {
        // The stepper hears the whole distance at once, not a step per frame. A sheet going from y
        // 0 to y -800 reports -800, and a caller inside an animation can move its own views by
        // that amount.
        stepper(now.origin.y - old.origin.y);
    }
}

void KSNotificationCenterController::updateTransitionWithPercentComplete(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context, double percentComplete) {
    const auto container = context ? context->containerView() : nullptr;
    const auto window = container ? container->window() : nullptr;
    const double height = window ? window->bounds().size.height : 0;
    // Turns the fraction back into a height. A finger at 200 in a container 800 high was passed on
    // as 0.25, and 0.25 of a window 800 high is 200 again. Without a window the height is 0, and
    // the sheet goes to the top.
    _viewController->positionContentForTouchAtLocation({0, percentComplete * height});
}

// The end of a gesture that left only the tab shown: the context stays open, so
// its completion runs now, and only now.
void KSNotificationCenterController::_runInteractiveCompletion(
    const std::shared_ptr<KSNotificationCenterTransitionContext>& context) {
    // The completion is taken out before it runs, so transitionDidFinish finds none when the same
    // context closes later, and it cannot run twice.
    if (auto completion = std::move(context->completion)) {
        context->completion = nullptr;
        completion(true);
    }
}

void KSNotificationCenterController::finishInteractiveTransitionWithCompletionSpeedCompletionCurve(
    const std::shared_ptr<TKViewControllerContextTransitioning>& base, double completionSpeed, std::int64_t) {
    const auto context = std::static_pointer_cast<KSNotificationCenterTransitionContext>(
        std::dynamic_pointer_cast<KSViewControllerTransitionContext>(base));
    const std::weak_ptr<KSNotificationCenterTransitionContext> weakContext = context;
    // The completion speed is the finger's vertical velocity, put there by
    // endTransitionWithVelocityWasCancelledCompletion. When the sheet has settled, a full show or
    // hide has already closed the context and run its completion; a context that is still
    // transitioning was left open by the tab, so its completion runs here.
    _endTransitionWithVelocityCompletion({0, completionSpeed}, [this, weakContext] {
        if (const auto finished = weakContext.lock(); finished && finished->isTransitioning()) {
            _runInteractiveCompletion(finished);
        }
    });
}

void KSNotificationCenterController::cancelTransitionWithCompletionSpeedCompletionCurve(
    const std::shared_ptr<TKViewControllerContextTransitioning>& base, double completionSpeed,
    std::int64_t curve) {
    const auto context = std::static_pointer_cast<KSNotificationCenterTransitionContext>(
        std::dynamic_pointer_cast<KSViewControllerTransitionContext>(base));
    // A waiting dismissal will move the sheet itself, so settling it first would show two motions
    // in a row. Otherwise a cancel settles just as a finish does, with the velocity choosing the
    // direction.
    if (context->pendingTransition) {
        return;
    }
    finishInteractiveTransitionWithCompletionSpeedCompletionCurve(base, completionSpeed, curve);
}

void KSNotificationCenterController::transitionDidFinish(
    const std::shared_ptr<KSViewControllerTransitionContext>& base) {
    const auto context = std::static_pointer_cast<KSNotificationCenterTransitionContext>(base);
    // Cleared before the completion and the waiting transition run, since both may ask for a new
    // transition, and an active context would turn a show away. The comparison leaves a newer
    // context in place if one has already taken over.
    if (_activeTransitionContext == context) {
        _activeTransitionContext = nullptr;
    }
    auto pending = std::move(context->pendingTransition);
    context->pendingTransition = nullptr;
    // The sheet is taken out of the window only when nothing is presented and nothing waits. A
    // waiting dismissal still needs it installed, with the orientation held, because it is about
    // to animate it.
    if (!pending && _presentedState == 0) {
        _viewController->willMoveToParentViewController(nullptr);
        _viewController->view()->removeFromSuperview();
        _viewController->removeFromParentViewController();
        _unregisterNotificationCenterBulletinWindowClient();
    }
    _viewController->cleanUpAfterTransition();
    if (auto completion = std::move(context->completion)) {
        context->completion = nullptr;
        // A transition that was overtaken by a waiting one reports false, even if it was not
        // cancelled itself.
        completion(pending ? false : !context->transitionWasCancelled());
    }
    // This comes last: by now the old context is no longer active and its completion has run, so
    // the waiting transition starts from a settled controller.
    if (pending) {
        pending();
    }
}

// --- Driven by a finger

void KSNotificationCenterController::prepareLayoutForPresentationFromBanner() {
    // Allowed only with nothing shown and nothing moving, since it resets the sheet's frame. The
    // sheet is sized to the root view's bounds before it is installed, so the layout is ready when
    // the pull on the banner begins.
    if (_transitionState != 0 || _presentedState != 0 || !_viewController) {
        return;
    }
    _viewController->prepareLayoutForPresentationFromBanner();
    const auto sheet = _viewController->view();
    sheet->setFrame(bulletinWindowController()->rootViewController()->view()->bounds());
    sheet->layoutIfNeeded();
}

void KSNotificationCenterController::beginPresentationWithTouchLocationPresentationBegunHandler(
    const Point& location, std::function<void()> handler) {
    // A pull from nothing opens a new context. A pull on a tab that stands alone goes on with the
    // context the first pull left open, so the two pulls make one transition. In other situations
    // the call is ignored, and the handler is not run.
    if (!_viewController->parentViewController() && !_activeTransitionContext && _presentedState <= 1) {
        _registerNotificationCenterBulletinWindowClient();
        const auto context = _newViewControllerTransitionContextForPresentationInteractive(true, true);
        context->initialTouchLocation = location;
        context->presentationBegunHandler = std::move(handler);
        context->startTransition();
    } else if (_activeTransitionContext && isGrabberVisible() && _presentedState == 1) {
        _beginPresentationWithTouchLocationPresentationBegunHandler(location, std::move(handler));
    }
}

void KSNotificationCenterController::_beginPresentationWithTouchLocationPresentationBegunHandler(
    const Point& location, std::function<void()> handler) {
    // The sheet can be pulled from rest with nothing or just the tab up, or from the tab while a
    // transition is still in motion. With the sheet fully up, neither test holds and the method
    // leaves it alone.
    const bool fromRest = _transitionState == 0 && _presentedState <= 1;
    const bool fromTab =
        _transitionState != 0 && _activeTransitionContext && isGrabberVisible() && _presentedState == 1;
    if (!fromRest && !fromTab) {
        return;
    }
    _viewController->grabberView()->setAlpha(1);
    _viewController->pageControl()->setAlpha(0);
    // Set-up lays out the sheet and can take a noticeable time. The clock is read before it so
    // that the time can be taken off the animation that brings the sheet to the finger.
    const double began = mediaTime();
    _setupForPresentationWithTouchLocation({});
    if (!_viewController->isGrabberLocked()) {
        _setChevronStateAnimated(0);
    }
    // A location of exactly (0, 0) means that no finger is involved, as with a show by fling: the
    // sheet waits at the top without animation and the handler runs at once.
    if (location == Point{}) {
        _viewController->positionContentForTouchAtLocation(location);
        if (handler) {
            handler();
        }
        return;
    }
    // If the set-up took 0.05 seconds, 0.15 remain, which is below the minimum of about 0.154, so
    // the minimum is used. With a set-up of 0.02 seconds the animation gets 0.18.
    const double duration = std::max(kTouchCatchUpDuration - (mediaTime() - began), kMinimumCatchUp);
    TKView::animateWithDurationAnimationsCompletion(
        duration, [this, location] { _viewController->positionContentForTouchAtLocation(location); },
        [handler = std::move(handler)](bool) {
            if (handler) {
                handler();
            }
        });
}

void KSNotificationCenterController::updateTransitionWithTouchLocationVelocity(const Point& location,
                                                                               const Point& velocity) {
    const auto context = _activeTransitionContext;
    // A touch moves nothing unless a transition is running, or its context has been left open by
    // the tab.
    if (_transitionState == 0 && !(context && isGrabberVisible())) {
        return;
    }
    // The tap is for a finger pulling the sheet down. Its generator exists from
    // _setupForViewPresentation until the clean-up, so a first pull that brings just the tab gives
    // none.
    if (context && context->isInteractive() && context->isPresenting() &&
        _viewController->shouldPlayFeedbackForNewTouchLocationVelocity(location, velocity) &&
        _partialPulldownFeedbackBehavior) {
        _partialPulldownFeedbackBehavior->impactOccurred();
    }
    if (context) {
        const auto container = context->containerView();
        const double height = container ? container->bounds().size.height : 0;
        if (const auto interactor =
                std::dynamic_pointer_cast<KSNotificationCenterInteractiveTransition>(context->interactor());
            interactor && height > 0) {
            // The finger's height is passed on as a fraction of the container, so 200 in 800
            // becomes 0.25, and the sheet is placed when the transition reports its progress back.
            // The height is tested first because it is the divisor.
            interactor->updateTransition(location.y / height);
        }
    }
    // While the sheet is being pulled in, the chevron shows and the page dots do not. During a
    // hide _presentedState is still 2, so this leaves the bottom of the sheet as it was.
    if (_presentedState <= 1) {
        _viewController->grabberView()->setAlpha(1);
        _viewController->pageControl()->setAlpha(0);
    }
}

void KSNotificationCenterController::_beginDismissalWithTouchLocation(const Point& location) {
    // A hide by finger needs the sheet fully up, no other transition in hand and a touch low
    // enough on the sheet. If one of these fails the drag has no effect, because no context is
    // opened for the later touches to move.
    if (_activeTransitionContext || location.y < kMinimumDismissalTouchY || _presentedState != 2) {
        return;
    }
    // The set-up is done here because transitionDidBegin, for a hide by finger, does no more than
    // bring the sheet to the touch. It has to come before the context starts, so that the state is
    // already 2 by then.
    _setupForDismissal();
    _setChevronStateAnimated(0);
    const auto context = _newViewControllerTransitionContextForPresentationInteractive(false, true);
    context->initialTouchLocation = location;
    context->startTransition();
    if (_feedbackBehavior) {
        _feedbackBehavior->userInteractionStarted();
    }
}

// A cancelled end settles the sheet like any other; only the haptics tell the two apart.
void KSNotificationCenterController::endTransitionWithVelocityWasCancelledCompletion(
    const Point& velocity, bool cancelled, std::function<void(bool)> completion) {
    if (cancelled && _feedbackBehavior) {
        _feedbackBehavior->userInteractionCancelled();
    }
    const bool present = _viewController->shouldEndGestureWithPresentationWithVelocity(velocity);
    // The haptics object is captured by value, so the one that felt this gesture is the one told
    // of its end, even if a new pull has replaced the member meanwhile. The completion is given
    // true for a cancelled gesture too.
    auto end = [feedback = _feedbackBehavior, cancelled, completion = std::move(completion)] {
        if (!cancelled && feedback) {
            feedback->userInteractionEnded();
        }
        if (completion) {
            completion(true);
        }
    };
    const auto context = _activeTransitionContext;
    // The sheet is settled directly when no finger-driven context is open. The same goes for a
    // first pull that brings just the locked tab: ending the interaction would close the context,
    // and it has to stay open for the next pull.
    if (!context || !context->isInteractive() ||
        (_presentedState == 0 && present && _viewController->isGrabberLocked())) {
        _endTransitionWithVelocityCompletion(velocity, std::move(end));
        return;
    }
    // From here the context decides when the end has come. Its completion and speed are set before
    // it is finished or cancelled, because either call may lead straight into the settling that
    // uses them.
    context->completion = [end = std::move(end)](bool) { end(); };
    if (const auto interactor =
            std::dynamic_pointer_cast<KSNotificationCenterInteractiveTransition>(context->interactor())) {
        interactor->setCompletionSpeed(velocity.y);
    }
    // A true answer means that the context has been cancelled, which settles the sheet by itself.
    // Finishing it as well would end the same gesture twice.
    if (!_cancelInteractiveTransitionIfAppropriateForVelocity(velocity)) {
        context->finishInteractiveTransition();
    }
}

void KSNotificationCenterController::abortAnimatedTransition() {
    _viewController->abortAnimatedPositionChange();
}

void KSNotificationCenterController::_cancelTransition() {
    // Settles through the usual end, with a set velocity in place of the finger's. The test makes
    // it harmless for a gesture that is cancelled before it has moved anything.
    if (_transitionState != 0 || _activeTransitionContext) {
        endTransitionWithVelocityWasCancelledCompletion({0, kCancelVelocity}, true, nullptr);
    }
}

bool KSNotificationCenterController::_shouldPresentQuesaForCurrentTransitionStateAndVelocity(
    const Point& velocity) const {
    const auto& context = _activeTransitionContext;
    if (!context) {
        return false;
    }
    // The search comes up in one of two ways: a transition that began under a finger ends at a
    // position and velocity that ask for it, or the caller asked for it with presentation type 1.
    // Without a context there is neither, so the answer is no.
    return (context->initiallyInteractive() &&
            _viewController->shouldPresentQuesaFromCurrentPositionWithVelocity(velocity)) ||
           context->presentationType == 1;
}

bool KSNotificationCenterController::_cancelInteractiveTransitionIfAppropriateForVelocity(
    const Point& velocity) {
    const auto context = _activeTransitionContext;
    const bool present = _viewController->shouldEndGestureWithPresentationWithVelocity(velocity);
    const bool quesa = present && _shouldPresentQuesaForCurrentTransitionStateAndVelocity(velocity);
    // The sheet counts as settled when it is fully up, or when nothing is up and no tab is in use.
    // With the tab in use, states 0 and 1 are both halfway places, so an upward end there counts
    // as a show going back.
    const bool settled = _presentedState != 1 && (!_grabberEnabled || _presentedState == 2);
    const bool interactive = context && context->isInteractive();
    if (!present && (_transitionState == 1 || (_transitionState == 0 && !settled))) {
        // The show goes back.
        _viewController->beginAppearanceTransitionAnimated(false, true);
        if (interactive) {
            context->cancelInteractiveTransition();
        }
        return true;
    }
    if (present && _presentedState == 2) {
        // The hide goes back: the sheet stays.
        _viewController->cancelBeginAppearanceTransition();
        // When the release leads to search, the transition goes on to its finish instead of being
        // cancelled, although the hide itself has been called off.
        if (quesa) {
            return false;
        }
        if (interactive) {
            context->cancelInteractiveTransition();
        }
        return true;
    }
    // A show that turns into search ends the sheet's own appearance here, before the search is
    // presented on top of it.
    if (present && _transitionState == 1 && quesa) {
        _viewController->endAppearanceTransition();
    }
    return false;
}

void KSNotificationCenterController::_endTransitionWithVelocityCompletion(const Point& velocity,
                                                                          std::function<void()> completion) {
    // With nothing moving and no context open there is nothing to settle, and the completion runs
    // at once so that the gesture's end is still reported.
    if (_transitionState == 0 && !_activeTransitionContext) {
        if (completion) {
            completion();
        }
        return;
    }
    const bool present = _viewController->shouldEndGestureWithPresentationWithVelocity(velocity);
    const bool quesa = present && _shouldPresentQuesaForCurrentTransitionStateAndVelocity(velocity);
    _cancelInteractiveTransitionIfAppropriateForVelocity(velocity);
    // The new direction is set after the call above, because that call reads the old state to tell
    // a show going back from a hide going back. The direction may change here: a hide released
    // downward goes from 2 to 1.
    _transitionState = present ? 1 : 2;

    const auto host = _viewController->notificationCenterWithSearchViewController();
    const auto chevron = _viewController->grabberView();
    const auto pageControl = _viewController->pageControl();
    if (quesa) {
        chevron->setState(0);
    } else if (present && _grabberEnabled && _presentedState < 1) {
        _setChevronStateAnimated(1);
    } else if (present) {
        // At rest, the bottom of the sheet shows either the chevron or the page dots. In search
        // the chevron stays; on the other pages it fades out as the dots fade in. Without a page
        // control the dots are just hidden.
        const bool search = host->currentMode() == KSSearchEtceteraViewControllerModeSearch;
        if (host->showPageControl()) {
            TKView::animateWithDurationAnimations(kTransitionAnimationDuration, [&] {
                chevron->setAlpha(search ? 1 : 0);
                pageControl->setAlpha(search ? 0 : 1);
            });
        } else {
            pageControl->setAlpha(0);
        }
        _setChevronStateAnimated(-1);
    } else {
        // Going back up: a lent chevron lies flat for its lender.
        _setChevronStateAnimated(_borrowedGrabberView ? 0 : 1);
    }

    const Rect frame = _viewController->contentFrame();
    // Progress is measured at the sheet's bottom edge. A sheet 800 high whose top is at -500
    // starts at 300; a show then runs from 300 to 800 and a hide from 300 to 0.
    const double start = frame.maxY();
    const double target = present ? frame.size.height : 0;
    const std::weak_ptr<KSNotificationCenterController> weakSelf =
        sharedFromThis<KSNotificationCenterController>();
    auto finish = [weakSelf, present, completion](/* runs once the sheet has settled */) {
        // The clean-up needs the controller, but the completion does not, so it runs even if the
        // controller has gone. A hide posts its notice here, before the clean-up posts that the
        // sheet has been dismissed.
        const auto self = weakSelf.lock();
        if (self) {
            if (!present) {
                NotificationCenter::defaultCenter()->post(
                    std::string(KSNotificationCenterControllerWillDismissNotification));
            }
            self->_cleanupAfterTransition(present);
        }
        if (completion) {
            completion();
        }
    };

    if (quesa) {
        // The search's own presentation moves the sheet in this case, so neither of the two
        // animations below is started.
        _viewController->presentPartialPulldownQuesaAnimatedCompletion(true, [weakSelf, finish] {
            if (const auto self = weakSelf.lock()) {
                self->_setChevronStateAnimated(-1);
            }
            finish();
        });
        return;
    }
    // A hide, or a show that stops at the locked tab, runs as a plain animated value. Only a sheet
    // coming fully down lands with the bounce below.
    if (!present || _viewController->isGrabberLocked()) {
        // The state is remembered so that the end can tell whether this motion still counts. If a
        // hide begins during a show, the state goes from 1 to 2, and the old animation's end then
        // skips the final placing and the clean-up.
        const std::int64_t stateAtStart = _transitionState;
        const auto animation = newDynamicAnimationForShowTargetValueWithInitialValueVelocityExtraPull(
            present, target, start, velocity.y, false);
        animation->runWithValueApplierCompletion(
            [weakSelf](double value) {
                if (const auto self = weakSelf.lock()) {
                    self->_viewController->positionContentForTouchAtLocation({0, value});
                }
            },
            [weakSelf, stateAtStart, target, finish, completion](bool) {
                const auto self = weakSelf.lock();
                if (self && self->_transitionState == stateAtStart) {
                    // Puts the sheet exactly on its target, since the last animated value may have
                    // stopped a little short of it.
                    self->_viewController->positionContentForTouchAtLocation({0, target});
                    finish();
                } else if (completion) {
                    // A newer transition owns the clean-up.
                    completion();
                }
            });
        return;
    }
    const auto root = bulletinWindowController()->rootViewController()->view();
    // Held in a member for as long as the bounce runs, both to keep it alive and so that a later
    // hide can stop it.
    _currentBounceAnimator = std::make_shared<KSNotificationCenterBounceAnimator>(
        root->bounds(), _settings ? _settings->bounceSettings() : nullptr, _feedbackBehavior);
    Rect targetFrame = frame;
    // The bounce ends with the same sheet moved to the top of the window: a frame 800 high at y
    // -500 is sent to y 0, with its bottom edge at 800.
    targetFrame.origin.y = 0;
    _currentBounceAnimator
        ->beginBounceWithInitialFrameTargetFrameVelocityRemovingGravityAtMidwayStepperCompletion(
            frame, targetFrame, velocity, false,
            [weakSelf](const Rect& stepped) {
                if (const auto self = weakSelf.lock()) {
                    // The animator reports whole frames, while the sheet is placed by the height
                    // of its bottom edge, hence maxY.
                    self->_viewController->positionContentForTouchAtLocation({0, stepped.maxY()});
                }
            },
            [weakSelf, targetFrame, finish](bool) {
                const auto self = weakSelf.lock();
                if (!self) {
                    return;
                }
                // Keep the animator alive until its callback has returned.
                const auto animator = std::move(self->_currentBounceAnimator);
                self->_currentBounceAnimator = nullptr;
                // If a hide has taken over, the state is 2 and that hide does its own clean-up.
                // Placing the sheet at its full height here would pull it back into view.
                if (self->_transitionState == 1) {
                    self->_viewController->positionContentForTouchAtLocation({0, targetFrame.maxY()});
                    finish();
                }
            });
}

// --- Set-up and clean-up

void KSNotificationCenterController::_setupForPresentationWithTouchLocation(const Point& location) {
    if (_presentedState == 0) {
        NotificationCenter::defaultCenter()->post(
            std::string(KSNotificationCenterControllerWillPresentNotification), shared_from_this());
        // This can be called from inside an animation, and without the wrapper the sheet would be
        // seen growing and sliding into its first position.
        TKView::performWithoutAnimation([&] {
            const auto root = bulletinWindowController()->rootViewController();
            const auto container =
                _activeTransitionContext ? _activeTransitionContext->containerView() : root->view();
            const auto sheet = _viewController->view();
            sheet->setFrame(container->bounds());
            sheet->layoutIfNeeded();
            _viewController->prepareLayoutForDefaultPresentation();
            // The sheet stays installed while a transition waits behind another, so it is added
            // only when it has no parent. The child is added, then its view, and the move is
            // reported last, which is the order view controller containment expects.
            if (!_viewController->parentViewController()) {
                root->addChildViewController(_viewController);
                container->addSubview(sheet);
                _viewController->didMoveToParentViewController(root);
            }
            // The gestures are made after the layout above, because the height of the dismiss
            // gesture's edge strip is read from the laid-out sheet.
            _makeSheetGesturesIfNecessary();
            if (_borrowedGrabberView) {
                _viewController->registerSharedGrabberViewWithHideBlock(_borrowedGrabberView,
                                                                        _borrowedGrabberHideBlock);
            }
            _viewController->positionContentForTouchAtLocation(location);
        });
        if (_borrowedGrabberWillPresentBlock) {
            _borrowedGrabberWillPresentBlock();
        }
        // The sheet's own tab stands over the lent chevron from here on: its
        // lender hides it until the chevron is given back.
        if (_borrowedGrabberHideBlock) {
            _borrowedGrabberHideBlock();
        }
        _viewController->grabberView()->setState(_borrowedGrabberView ? 0 : 1);
        // While the sheet's own tab comes down, the window is marked busy. The clean-up takes this
        // reason away together with the one for the full sheet.
        if (_grabberEnabled && !_borrowedGrabberView) {
            bulletinWindowController()->setBusyForReason(true, std::string(kBusyForShowingTabReason));
        }
    } else if (_grabberEnabled && _presentedState == 1) {
        // The tab is pulled on into the sheet.
        _viewController->disableGrabberLock();
    }
    // The full set-up runs when the sheet itself is coming: at once without the tab, or on the
    // second pull with it. A first pull for the tab skips it, so the application below stays
    // active and the sheet announces no appearance.
    if (!_grabberEnabled || _presentedState == 1) {
        _setupForViewPresentation();
    }
    _transitionState = 1;
}

void KSNotificationCenterController::_setupForViewPresentation() {
    // Taken here and returned in _cleanupAfterTransition once nothing is presented. A new resource
    // taken in this method needs its release there, as a show that goes back also ends in that
    // branch.
    _resignActiveAssertion->acquire();
    _displayLayoutElement->activateWithBuilder([](WKSDisplayLayoutElement& element) {
        element.setFillsDisplayBounds(true);
        // The level reported for the sheet is 5 below the one the banner window is given, so
        // banners rank above it.
        element.setLevel(static_cast<std::int64_t>(KSPrototypeController::kLockScreenWindowLevel + 45));
        element.setLayoutRole(kDisplayLayoutRole);
    });
    const auto uiController = KSShellServices::current().homeScreen().uiControllerIfExists();
    const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    // True when the sheet comes over an application in use, with no app switcher and no locked UI.
    // In the other cases a still picture of the screen may be placed behind the sheet.
    const bool overApplications = KSWorkspaceMainDisplayHasForegroundApplications() &&
                                  !(uiController && uiController->isAppSwitcherShowing()) &&
                                  !(lockManager && lockManager->isUILocked());
    if (!overApplications) {
        _updateCoveredContentSnapshot();
        _insertCoveredContentSnapshotIfNecessary(bulletinWindowController());
    }
    // Made anew for each full presentation, since the haptics are built for the sheet's height at
    // that moment. The finger is already down, so the interaction is started at once.
    _feedbackBehavior = std::make_shared<TKEdgeFeedbackBehavior>(_viewController->contentFrame().size.height);
    _feedbackBehavior->userInteractionStarted();
    _partialPulldownFeedbackBehavior = std::make_shared<TKImpactFeedbackGenerator>(kPartialPulldownImpactStyle);
    bulletinWindowController()->setBusyForReason(true, std::string(kBusyForHideShowListReason));
    // The sheet takes no touches while it moves; the clean-up turns them on again at both ends of
    // the transition.
    _setViewUserInteractionEnabled(false);
    if (const auto effects = _motionEffects.lock()) {
        effects->suspendForReason(std::string(kBusyForHideShowListReason));
    }
    _viewController->beginAppearanceTransitionAnimated(true, true);
}

void KSNotificationCenterController::_setupForDismissal() {
    // Tells whether the sheet itself is leaving or just the tab. The sheet leaves if it was fully
    // up, or if a show is still running from nothing or from a tab that has been unlocked. A tab
    // at rest, with states 0 and 1, gives false: no sheet appeared, so no disappearance is
    // announced.
    bool sheetGoes = _presentedState == 2;
    if (!sheetGoes && _transitionState == 1) {
        sheetGoes = _presentedState == 0 || (_presentedState == 1 && !_viewController->isGrabberLocked());
    }
    if (sheetGoes) {
        NotificationCenter::defaultCenter()->post(
            std::string(KSNotificationCenterControllerMayDismissNotification));
        _setViewUserInteractionEnabled(false);
        _viewController->beginAppearanceTransitionAnimated(false, true);
        if (_grabberPressGesture) {
            _grabberPressGesture->setEnabled(false);
        }
        // The picture is taken out but kept, so that the clean-up can put it back if the hide is
        // turned round.
        _removeCoveredContentSnapshot();
    }
    _transitionState = 2;
}

void KSNotificationCenterController::_cleanupAfterTransition(bool finished) {
    // A fling reaches this twice, from its settling and again from the block given to it. When the
    // first call has closed the context, the second one stops here.
    if (_transitionState == 0 && !_activeTransitionContext) {
        return;
    }
    _transitionState = 0;
    // With the tab in use, a finished show goes from 0 to 1 on the first pull and from 1 to 2 on
    // the second. Without it, the show goes from 0 straight to 2. A hide, or a show that went
    // back, ends at 0.
    _setPresentedState(finished ? (_grabberEnabled && _presentedState < 1 ? 1 : 2) : 0);
    const auto windowController = bulletinWindowController();
    // Both reasons are withdrawn whichever way the transition went, so the window cannot stay busy
    // after a first pull for the tab or a show that was turned back.
    windowController->setBusyForReason(false, std::string(kBusyForShowingTabReason));
    windowController->setBusyForReason(false, std::string(kBusyForHideShowListReason));
    const auto center = NotificationCenter::defaultCenter();
    if (_presentedState == 0) {
        _invalidateCoveredContentSnapshot();
        _resignActiveAssertion->relinquish();
        _displayLayoutElement->deactivate();
        if (_borrowedGrabberView && _borrowedGrabberCompletionBlock) {
            _borrowedGrabberCompletionBlock(_borrowedGrabberView);
        }
        _viewController->endAppearanceTransition();
        _setViewUserInteractionEnabled(true);
        if (const auto effects = _motionEffects.lock()) {
            effects->endSuspensionForReason(std::string(kBusyForHideShowListReason));
        }
        // The tab's mode ends with the sheet, so the next swipe decides afresh whether the
        // application in front calls for it.
        _setGrabberEnabled(false);
        center->post(std::string(KSNotificationCenterControllerDidDismissNotification), shared_from_this());
    } else if (_presentedState == 2) {
        // The sheet fills the screen from here on, so a reachability mode still active is ended
        // before the sheet takes touches and its arrival is announced.
        if (const auto reachability = KSShellServices::current().hardware().reachabilityManagerIfExists()) {
            reachability->deactivateReachabilityModeForObserver(nullptr);
        }
        _setViewUserInteractionEnabled(true);
        SystemNotificationCenter::sharedInstance()->post(KSNotificationCenterDidPresentSystemNotification);
        center->post(std::string(KSNotificationCenterControllerDidPresentNotification), shared_from_this());
        _viewController->endAppearanceTransition();
        if (_grabberPressGesture) {
            _grabberPressGesture->setEnabled(true);
        }
        // A hide that was turned back removed the picture in its set-up, and this puts it back
        // behind the sheet. After a plain show it is already in place, and the call does nothing.
        _insertCoveredContentSnapshotIfNecessary(windowController);
    }
    // With only the tab shown the transition stays open: the next pull carries it on.
    if (_presentedState != 1) {
        if (const auto context = _activeTransitionContext) {
            // The finger-driven phase is ended before the context is completed. The state is asked
            // for again afterwards, since ending that phase may already have closed it.
            if (context->isInteractive()) {
                context->finishInteractiveTransition();
            }
            if (context->isTransitioning()) {
                context->completeTransition(!context->transitionWasCancelled());
            }
        }
        KSWorkspaceUpdateFrontmostApplicationEventPort();
    }
    _partialPulldownFeedbackBehavior = nullptr;
}

void KSNotificationCenterController::_updateCoveredContentSnapshot() {
    const auto effects = _motionEffects.lock();
    // The picture is for devices below full graphics quality that have no motion effects either.
    // On the others this returns early, and the insert that follows finds no picture.
    if (KSGraphicsQuality() == kFullGraphicsQuality || (effects && effects->areMotionEffectsSupported())) {
        return;
    }
    // The new picture is taken before the old one is dropped, so a failed capture leaves the old
    // one in use.
    const auto image = KSCreateScreenSnapshotImage();
    if (!image) {
        return;
    }
    _invalidateCoveredContentSnapshot();
    _coveredContentSnapshot = std::make_shared<TKImageView>(image);
    _coveredContentSnapshot->layer()->setContentsOpaque(true);
}

void KSNotificationCenterController::_insertCoveredContentSnapshotIfNecessary(
    const std::shared_ptr<KSBulletinWindowController>& windowController) {
    // Both the set-up and the clean-up call this, so a picture that is already in a view is left
    // where it is. Index 0 puts it behind the sheet.
    if (!_coveredContentSnapshot || _coveredContentSnapshot->superview() || !windowController ||
        !windowController->rootViewController()) {
        return;
    }
    windowController->rootViewController()->view()->insertSubviewAtIndex(_coveredContentSnapshot, 0);
}

void KSNotificationCenterController::_invalidateCoveredContentSnapshot() {
    // Removing just takes the picture off the screen, and a later insert can bring it back.
    // Invalidating also lets go of it, so the next presentation needs a new one.
    _removeCoveredContentSnapshot();
    _coveredContentSnapshot = nullptr;
}

void KSNotificationCenterController::_removeCoveredContentSnapshot() {
    if (_coveredContentSnapshot) {
        _coveredContentSnapshot->removeFromSuperview();
    }
}

void KSNotificationCenterController::_setPresentedState(std::int64_t state) {
    _presentedState = state;
}

void KSNotificationCenterController::_setViewUserInteractionEnabled(bool enabled) {
    _viewController->view()->setUserInteractionEnabled(enabled);
    // Over a lent chevron the lender's screen keeps its touches while the sheet moves.
    if (!enabled && _borrowedGrabberView) {
        return;
    }
    // While the sheet moves, the window catches touches so that they do not fall through to the
    // screen below. Turning interaction on does not take the early return above, so the setting is
    // cleared whether or not a chevron is lent.
    if (const auto window = bulletinWindowController()->window()) {
        window->setHitTestsAsOpaque(!enabled);
    }
}

void KSNotificationCenterController::_registerNotificationCenterBulletinWindowClient() {
    // The flag keeps registering and unregistering in pairs: a second show cannot add the client
    // twice, and a hide that never registered cannot lift the hold on the orientation.
    if (_isBulletinWindowClient) {
        return;
    }
    _isBulletinWindowClient = true;
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        true, kOrientationLockReason);
    bulletinWindowController()->addWindowClient(
        std::dynamic_pointer_cast<KSBulletinWindowClient>(shared_from_this()));
}

void KSNotificationCenterController::_unregisterNotificationCenterBulletinWindowClient() {
    if (!_isBulletinWindowClient) {
        return;
    }
    _isBulletinWindowClient = false;
    // Undone in the reverse order: the window loses its client first, and only then may the
    // orientation change again.
    bulletinWindowController()->removeWindowClient(
        std::dynamic_pointer_cast<KSBulletinWindowClient>(shared_from_this()));
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        false, kOrientationLockReason);
}

void KSNotificationCenterController::_setChevronStateAnimated(long state) {
    _viewController->grabberView()->setStateAnimated(state, true);
}

// --- The sheet's questions

bool KSNotificationCenterController::shouldAllowPartialPulldownForCurrentTransition() const {
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    if (lockScreenManager && lockScreenManager->isUILocked()) {
        return false;
    }
    const auto& context = _activeTransitionContext;
    // The search can be reached while a show is running and the UI is unlocked. A show without a
    // finger must have asked for it by type 1; a pull by finger needs an application in the
    // primary place of the layout, so a pull over the home screen alone does not lead there.
    if (!context || !context->isPresenting()) {
        return false;
    }
    if (!context->initiallyInteractive()) {
        return context->presentationType == 1;
    }
    const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const auto state = layout ? layout->layoutState() : nullptr;
    return state && state->elementWithRole(KSLayoutRole::Primary) != nullptr;
}

bool KSNotificationCenterController::shouldPinViewsForPartialPulldown() const {
    // The views are pinned while the sheet is travelling in on its own. As long as the finger
    // drives the context this is false, and so it is once the clean-up has set the state to 0.
    return _activeTransitionContext && !_activeTransitionContext->isInteractive() && _transitionState == 1;
}

// --- Grabber mode

void KSNotificationCenterController::_setGrabberEnabled(bool enabled) {
    _viewController->setGrabberViewEnabled(enabled);
    _grabberEnabled = enabled;
}

void KSNotificationCenterController::registerSharedGrabberViewWithWillPresentBlockHideBlockAndCompletion(
    const std::shared_ptr<KSUIChevronView>& chevron, std::function<void()> willPresent, std::function<void()> hide,
    std::function<void(const std::shared_ptr<KSUIChevronView>&)> completion) {
    if (!chevron) {
        return;
    }
    if (_borrowedGrabberView || _borrowedGrabberCompletionBlock) {
        KSLogCommon().debug("Expected '_borrowedGrabberView' (%@) and '_unregisterSharedGrabberBlock' (%@) to be nil",
                            _borrowedGrabberView ? _borrowedGrabberView->description() : std::string("(null)"),
                            _borrowedGrabberCompletionBlock ? std::string("<block>") : std::string("(null)"));
    }
    _borrowedGrabberView = chevron;
    _borrowedGrabberWillPresentBlock = std::move(willPresent);
    _borrowedGrabberHideBlock = std::move(hide);
    _borrowedGrabberCompletionBlock = std::move(completion);
    // The sheet hears of the chevron when it is set up for a presentation.
    _grabberEnabled = true;
    _setPresentedState(1);
}

void KSNotificationCenterController::unregisterSharedGrabberView() {
    if (!_borrowedGrabberView) {
        return;
    }
    _viewController->unregisterSharedGrabberView();
    // The chevron and the completion leave their members before the completion runs. If the
    // completion calls this method again, it finds nothing lent and returns.
    const auto chevron = std::exchange(_borrowedGrabberView, nullptr);
    _borrowedGrabberWillPresentBlock = nullptr;
    _borrowedGrabberHideBlock = nullptr;
    const auto completion = std::exchange(_borrowedGrabberCompletionBlock, nullptr);
    if (completion) {
        completion(chevron);
    }
}

void KSNotificationCenterController::setGrabberEnabled(bool enabled) {
    if (enabled) {
        // The tab can be turned on only while the sheet is not visible, since its mode decides how
        // the next show is set up and would not fit one already up.
        if (!_grabberEnabled && !isVisible()) {
            _setGrabberEnabled(true);
        }
        return;
    }
    if (!_grabberEnabled || !(isGrabberVisible() || isVisible())) {
        return;
    }
    // A locked tab may be standing on the screen, so it is sent away by a dismissal without
    // animation. Once the tab has been pulled on into the sheet the lock is off, and then only the
    // mode changes while the sheet stays.
    if (_viewController->isGrabberLocked()) {
        hideGrabberAnimatedCompletion(false, nullptr);
    } else {
        _setGrabberEnabled(false);
    }
}

bool KSNotificationCenterController::shouldShowGrabberOnFirstSwipe() const {
    const auto uiController = KSShellServices::current().homeScreen().uiControllerIfExists();
    // The tab exists to protect an application's own swipes from the top. With an alert, the app
    // switcher or such a side application present, the first swipe brings the sheet itself.
    if (KSWorkspaceActiveAlert() || (uiController && uiController->isAppSwitcherShowing()) ||
        KSWorkspaceHasSideApplicationOfDefaultStyle()) {
        return false;
    }
    const auto application = KSWorkspaceForegroundPrimaryApplication();
    const auto scene = application ? application->scenes().mainScene() : nullptr;
    const auto& settings = scene ? scene->clientSettings() : nullptr;
    // A missing application, scene or settings gives false, so the tab comes first only when the
    // scene in front asks for it.
    return settings && KSSceneRequiresGrabberBeforeNotificationCenter(*settings);
}

void KSNotificationCenterController::_updateShouldShowGrabberOnFirstSwipe() {
    // Where the tab has to come first, the swipe that brings it leaves its touches to the
    // application. Once the tab is visible, or where no tab is needed, the gesture takes the
    // touches over.
    _showSystemGestureRecognizer->setCancelsTouchesInView(
        shouldShowGrabberOnFirstSwipe() ? isGrabberVisible() : true);
}

// --- The show gesture

void KSNotificationCenterController::_handleShowNotificationCenterGesture(TKGestureRecognizer& recognizer) {
    const auto state = recognizer.state();
    // Changes arrive for each move of the finger, so they are left out of the log.
    if (state != TKGestureRecognizerState::Changed) {
        gestureLog().debug("changedState: %@", recognizer.description());
    }
    switch (state) {
    case TKGestureRecognizerState::Began:
        _showNotificationCenterGestureBeganWithGestureRecognizer(recognizer);
        break;
    case TKGestureRecognizerState::Changed:
        _showNotificationCenterGestureChangedWithGestureRecognizer(recognizer);
        break;
    case TKGestureRecognizerState::Ended:
        _showNotificationCenterGestureEndedWithGestureRecognizer(recognizer);
        break;
    case TKGestureRecognizerState::Cancelled:
        _showNotificationCenterGestureCancelled();
        break;
    case TKGestureRecognizerState::Failed:
        _showNotificationCenterGestureFailed();
        break;
    default:
        break;
    }
}

void KSNotificationCenterController::_showNotificationCenterGestureBeganWithGestureRecognizer(
    TKGestureRecognizer& recognizer) {
    if (_feedbackBehavior) {
        _feedbackBehavior->userInteractionStarted();
    }
    const bool firstSwipeTab = shouldShowGrabberOnFirstSwipe();
    // The second swipe finds the tab from the first one. All it has to do is stop the tab's timed
    // hide, which would otherwise take the tab away under the finger.
    if (firstSwipeTab && isGrabberVisible()) {
        _cancelDelayedGrabberHide();
    } else {
        if (const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists();
            icons && icons->isEditing()) {
            icons->setIsEditing(false);
        }
        _cancelDelayedGrabberHide();
        if (firstSwipeTab && !isGrabberVisible()) {
            // The tab has to be turned on before the presentation begins, because the set-up reads
            // the mode to decide between the tab alone and the full sheet.
            setGrabberEnabled(true);
        }
        if (const auto reachability = KSShellServices::current().hardware().reachabilityManagerIfExists()) {
            reachability->deactivateReachabilityModeForObserver(nullptr);
        }
    }
    beginPresentationWithTouchLocationPresentationBegunHandler(
        recognizer.locationInView(_viewController->view()), nullptr);
}

void KSNotificationCenterController::_showNotificationCenterGestureChangedWithGestureRecognizer(
    TKGestureRecognizer& recognizer) {
    const auto view = _viewController->view();
    // Velocity comes from pan recognisers alone; any other kind counts as a finger standing still.
    const auto* pan = dynamic_cast<TKPanGestureRecognizer*>(&recognizer);
    updateTransitionWithTouchLocationVelocity(recognizer.locationInView(view),
                                              pan ? pan->velocityInView(view) : Point{});
}

void KSNotificationCenterController::_showNotificationCenterGestureEndedWithGestureRecognizer(
    TKGestureRecognizer& recognizer) {
    const auto view = _viewController->view();
    const Point location = recognizer.locationInView(view);
    // A pull that has not reached the minimum distance goes back whatever its velocity. A first
    // pull for the locked tab is exempt: it brings the tab even if it is very short.
    if (!(_presentedState == 0 && _viewController->isGrabberLocked()) &&
        !SWFloatGreaterThanOrEqualToFloat(location.y,
                                          _viewController->minimumTranslationToEndGestureWithReveal())) {
        // Not pulled far enough: the sheet goes back.
        endTransitionWithVelocityWasCancelledCompletion({0, kEndWithoutRevealVelocity}, false, nullptr);
        return;
    }
    const auto* pan = dynamic_cast<TKPanGestureRecognizer*>(&recognizer);
    endTransitionWithVelocityWasCancelledCompletion(
        pan ? pan->velocityInView(view) : Point{}, false,
        [weakSelf = std::weak_ptr(sharedFromThis<KSNotificationCenterController>())](bool) {
            const auto self = weakSelf.lock();
            // This runs when the sheet has settled. If only the tab came down, it is given a set
            // time on the screen and then hidden, unless a new swipe cancels that first. The
            // object and the message must match those in _cancelDelayedGrabberHide.
            if (self && self->isGrabberVisible() && self->canShowHideGrabberView()) {
                delayedMessages().performAfterDelay(self.get(), kHideGrabberMessage, Value(),
                                                    kGrabberHideDelay, [weakSelf] {
                                                        if (const auto controller = weakSelf.lock()) {
                                                            controller->_hideGrabberForSystemGesture();
                                                        }
                                                    });
            }
        });
}

void KSNotificationCenterController::_showNotificationCenterGestureCancelled() {
    // The sheet is sent back first, then a tab that is still visible is hidden without waiting for
    // its delay. A failed gesture below has moved nothing, so it needs only the second step.
    _cancelTransition();
    _hideGrabberForSystemGesture();
}

void KSNotificationCenterController::_showNotificationCenterGestureFailed() {
    _hideGrabberForSystemGesture();
}

void KSNotificationCenterController::_cancelDelayedGrabberHide() {
    delayedMessages().cancelPreviousPerformRequests(this, kHideGrabberMessage, Value());
}

void KSNotificationCenterController::_hideGrabberForSystemGesture() {
    // This also runs directly when a gesture is cancelled or fails, and a timed hide may then
    // still be waiting. Withdrawing it keeps it from hiding a tab that a later swipe brings.
    _cancelDelayedGrabberHide();
    hideGrabberAnimatedCompletion(true, nullptr);
}

// --- The gestures on the sheet

void KSNotificationCenterController::_makeSheetGesturesIfNecessary() {
    const auto view = _viewController->view();
    const auto delegate = std::dynamic_pointer_cast<TKGestureRecognizerDelegate>(shared_from_this());
    const std::weak_ptr<KSNotificationCenterController> weakSelf =
        sharedFromThis<KSNotificationCenterController>();
    // The set-up runs on every presentation from nothing, while the sheet's view lives on between
    // them, so each gesture is made and added just once.
    if (!_grabberPressGesture) {
        _grabberPressGesture = std::make_shared<TKLongPressGestureRecognizer>(
            shared_from_this(), [weakSelf](TKGestureRecognizer& recognizer) {
                if (const auto self = weakSelf.lock()) {
                    self->handleGrabberPress(recognizer);
                }
            });
        // With no minimum duration the press begins as the finger lands, so the chevron answers at
        // once and the lift ends the gesture like a tap.
        _grabberPressGesture->setMinimumPressDuration(0);
        _grabberPressGesture->setDelegate(delegate);
        // Off until the clean-up finds the sheet fully up, and off again when a hide is set up, so
        // a press during a move cannot start a dismissal.
        _grabberPressGesture->setEnabled(false);
        view->addGestureRecognizer(_grabberPressGesture);
    }
    if (!_dismissGestureRecognizer) {
        _dismissGestureRecognizer = std::make_shared<KSNotificationCenterDismissScreenEdgePanGestureRecognizer>(
            shared_from_this(), [weakSelf](TKGestureRecognizer& recognizer) {
                if (const auto self = weakSelf.lock()) {
                    self->_handleDismissGesture(recognizer);
                }
            });
        _dismissGestureRecognizer->setEdges(TKRectEdgeBottom);
        _dismissGestureRecognizer->setDelegate(delegate);
        // The strip is as high as the tab's area on the sheet, so the pan can start anywhere on it
        // and not just at the screen's very edge.
        _dismissGestureRecognizer->_setEdgeRegionSize(_viewController->grabberContentRect().size.height);
        KSSetStylusTouchesAllowed(*_dismissGestureRecognizer, true);
        view->addGestureRecognizer(_dismissGestureRecognizer);
    }
}

void KSNotificationCenterController::handleGrabberPress(TKGestureRecognizer& recognizer) {
    switch (recognizer.state()) {
    case TKGestureRecognizerState::Began:
        _setChevronStateAnimated(0);
        break;
    case TKGestureRecognizerState::Ended:
        // The same touch may have turned into a drag. The state is then no longer 0, and the lift
        // belongs to the dismiss gesture, so it must not dismiss the sheet a second time.
        if (_transitionState == 0 && _presentedState == 2) {
            _setChevronStateAnimated(-1);
            // A banner coming or going over the sheet keeps it.
            const auto banners = bannerController();
            if (!(banners && banners->isTransitioningBanner())) {
                dismissAnimated(true);
            }
        }
        break;
    default:
        break;
    }
}

void KSNotificationCenterController::_handleDismissGesture(TKGestureRecognizer& recognizer) {
    const auto view = _viewController->view();
    const Point location = recognizer.locationInView(view);
    const auto* pan = dynamic_cast<TKPanGestureRecognizer*>(&recognizer);
    const Point velocity = pan ? pan->velocityInView(view) : Point{};
    switch (recognizer.state()) {
    case TKGestureRecognizerState::Began:
        // The drag may be refused here, without any sign to the recogniser. The later cases still
        // run, but with no transition in hand the updates are ignored.
        _beginDismissalWithTouchLocation(location);
        break;
    case TKGestureRecognizerState::Changed:
        updateTransitionWithTouchLocationVelocity(location, velocity);
        break;
    case TKGestureRecognizerState::Ended:
        // Unlike the show gesture, this one has no minimum distance: the view controller's rule
        // for the release alone decides whether the sheet leaves or stays.
        endTransitionWithVelocityWasCancelledCompletion(velocity, false, nullptr);
        break;
    case TKGestureRecognizerState::Cancelled:
    case TKGestureRecognizerState::Failed:
        _cancelTransition();
        break;
    default:
        break;
    }
}

// --- The gestures' delegate

bool KSNotificationCenterController::gestureRecognizerShouldBegin(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (recognizer == _showSystemGestureRecognizer) {
        const auto manager = KSShellServices::current().hardware().mainDisplaySystemGestureManager();
        const bool generallyAllowed =
            manager->isGestureWithTypeAllowed(KSSystemGestureTypeShowNotificationCenter);
        // Beside the system's general permission, the bulletin window has to agree. Once the tab
        // is visible, the swipe must also start within the tab's zone, so swipes elsewhere along
        // the edge stay with the application.
        const bool allowed =
            bulletinWindowController()->allowsShowNotificationsSystemGesture() &&
            (!isGrabberVisible() || _showSystemGestureRecognizer->isLocationWithinGrabberActiveZone());
        gestureLog().info("shouldBegin: %{public}@ generallyAllow: %{public}@ allow: %{public}@",
                          yesOrNo(generallyAllowed && allowed), yesOrNo(generallyAllowed), yesOrNo(allowed));
        if (generallyAllowed && allowed) {
            // Done just before the gesture begins, as whether it takes the application's touches
            // depends on the tab being visible at this moment.
            _updateShouldShowGrabberOnFirstSwipe();
            return true;
        }
        return false;
    }
    if (recognizer != _grabberPressGesture && recognizer != _dismissGestureRecognizer) {
        return true;
    }
    const bool dismiss = recognizer == _dismissGestureRecognizer;
    // A banner over the sheet blocks the drag but not the press; the press looks at the banner
    // when it ends.
    if (dismiss && bannerIsShowing()) {
        return false;
    }
    if (!_viewController->shouldAllowInteractiveDismissal()) {
        return false;
    }
    const auto pressState =
        _grabberPressGesture ? _grabberPressGesture->state() : TKGestureRecognizerState::Possible;
    const bool pressInProgress =
        pressState == TKGestureRecognizerState::Began || pressState == TKGestureRecognizerState::Changed;
    // Both gestures must start on the tab's area, with one exception: a drag growing out of a
    // press already in progress. That press was tested when it began, and by the time the drag is
    // recognised the finger may have moved off the strip.
    if (!(dismiss && pressInProgress) && !_viewController->grabberContentRect().containsPoint(
                                             recognizer->locationInView(_viewController->view()))) {
        return false;
    }
    return dismiss ? bulletinWindowController()->allowsHideNotificationsGesture() : true;
}

bool KSNotificationCenterController::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer,
    const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) {
    // The press begins on contact and would otherwise shut out the drag that follows from the same
    // finger. Either recogniser may be the one asking, so the pair is tested in both orders.
    const auto isPair = [this](const auto& one, const auto& other) {
        return one == _dismissGestureRecognizer && other == _grabberPressGesture;
    };
    return recognizer && otherRecognizer &&
           (isPair(recognizer, otherRecognizer) || isPair(otherRecognizer, recognizer));
}

bool KSNotificationCenterController::gestureRecognizerShouldRequireFailureOfGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer,
    const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) {
    if (recognizer != _showSystemGestureRecognizer) {
        return false;
    }
    const auto layout = std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(
        KSSceneLayoutViewController::mainDisplayLayoutViewController());
    const auto sideSwitcherReveal = layout ? layout->sideSwitcherRevealGesture() : nullptr;
    // The swipe for the sheet waits until the side switcher's gesture has failed, so that one
    // takes precedence where both could start. Without that gesture there is nothing to wait for.
    return sideSwitcherReveal && otherRecognizer == sideSwitcherReveal;
}

std::shared_ptr<TKView>
KSNotificationCenterController::viewForSystemGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>&) {
    // Touches can be located in the transition's container only while a context is open; at other
    // times there is no view to give.
    return _activeTransitionContext ? _activeTransitionContext->containerView() : nullptr;
}

// --- Reactions to the rest of the shell

void KSNotificationCenterController::_handleBacklightFadeFinished() {
    // The fade is reported for either direction, so the screen is checked first. Once it is dark
    // no one can see the sheet leave, and it goes without animation.
    if (!KSShellServices::current().backlight().backlightController()->screenIsOn()) {
        dismissAnimated(false);
    }
}

void KSNotificationCenterController::_handleUIDidLock() {
    // Here the screen is still on, so the sheet leaves with an animation. When the screen is off,
    // this handler leaves the sheet to the one for the backlight.
    if (KSShellServices::current().backlight().backlightController()->screenIsOn()) {
        dismissAnimated(true);
    }
}
