/*
 * Runs the panel that slides up over the main display: it decides whether the panel may come up,
 * shows its window, animates it and undoes the effects when it goes. Showing goes through
 * _beginPresentation, which takes holds on the backlight, banners and scene activity, then an
 * animation; this and the dismissal animation both end in _finishPresentingCompletion. _presented
 * lasts from the start of showing to the end of dismissal, _transitioning covers the movement, and
 * _fullyRevealed is set once the panel has settled open. Locking dismisses the panel unless a
 * reason against it is registered. The shell above is reached through a presentation host that may
 * be null.
 */
#include "controlcenter/KSControlCenterController.h"

#include "base/KSShellServices.h"
#include "controlcenter/KSControlCenterPresentationHost.h"
#include "controlcenter/KSControlCenterSystemAgent.h"
#include "base/KSIgnoredForAutorotationSecureWindow.h"
#include "hardware/KSScreenEdgePanGestureRecognizer.h"
#include "hardware/KSSystemGestureManager.h"

#include "applications/KSApplication.h"
#include "applications/KSSnapshotImageUtilities.h"
#include "applications/KSStateSettings.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSOrientationLockManager.h"
#include "banners/KSBannerController.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSGraphicsQuality.h"
#include "base/KSLog.h"
#include "base/KSTracePointSink.h"
#include "base/KSWindowHost.h"
#include "cover/KSFoyerRegion.h"
#include "cover/KSFoyerViewController.h"
#include "notifications/KSNotificationCenterController.h"
#include "settings/KSPrototypeController.h"
#include "workspace/KSFullScreenAlert.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "controlcenterui/CCUIControlCenterViewController.h"
#include "dispatch/DelayedMessages.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/CallStack.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineui/KSUIIconFirmpressController.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "rearward/RWSHIDServicesBacklight.h"
#include "toolkit/TKHapticEngine.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKSDisplayLayoutElement.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint32_t kTracePointSharedInstanceBegin = 0x2B843000;
constexpr std::uint32_t kTracePointSharedInstanceEnd = 0x2B843004;
constexpr std::int64_t kResignActiveReason = 2;
constexpr std::int64_t kDisplayLayoutRole = 4;
// The toolkit's kind of edge pan for pulling the panel up from the bottom.
constexpr TKScreenEdgePanType kControlCenterEdgePanType = 2;
// Forty above the lock screen's window level, so the panel is drawn over the lock screen; the same
// value is reported in the display layout element.
constexpr TKWindowLevel kWindowLevel = KSPrototypeController::kLockScreenWindowLevel + 40;
constexpr std::string_view kRelockedNotification = "KSLockScreenUIRelockedNotification";

Logger& gestureLog() {
    return KSLogSystemGestureControlCenter();
}

// What the control centre asks of the shell above it (none before the shell starts).
const std::shared_ptr<KSControlCenterPresentationHost>& presentationHost() {
    return KSShellServices::current().controlCenter().controlCenterPresentationHost();
}

// Without a host the answer is no, so allowShowTransition goes on to ask the foreground
// applications.
bool isAppSwitcherShowing() {
    const auto& host = presentationHost();
    return host && host->isAppSwitcherShowing();
}

// Without a host the interface counts as unlocked, and _lockStateChanged asks again at the next
// lock notification.
bool lockScreenManagerSaysUILocked() {
    const auto& host = presentationHost();
    return host && host->isUILocked();
}

} // namespace

// --- Making

std::shared_ptr<KSControlCenterController> KSControlCenterController::create() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(kTracePointSharedInstanceBegin);
    // Made in two steps because _init calls shared_from_this, which works only once a shared_ptr
    // owns the object.
    auto controller = std::make_shared<KSControlCenterController>();
    controller->_init();
    // The window holds the controller as its root: when the registry lets
    // the controller go (the test harness resets the shell), the window
    // must let it go too.
    SingletonRegistry::registerReset([weakController = std::weak_ptr(controller)] {
        // The reset callback holds the controller weakly, so being registered does not keep it
        // alive, and one already gone is skipped.
        if (const auto self = weakController.lock()) {
            self->_releaseWindow();
        }
    });
    // Handed over after _init, so the workspace receives a panel whose gesture, assertion and view
    // already exist.
    KSShellServices::current().workspace().setControlCenterPanel(controller);
    KSTracePoint(kTracePointSharedInstanceEnd);
    return controller;
}

std::shared_ptr<KSControlCenterController> KSControlCenterServices::controlCenterController() {
    return _made(_controlCenterController, &KSControlCenterController::create);
}

KSControlCenterController::KSControlCenterController() = default;

// Delayed messages are registered under this object's address, so they are cancelled before it
// goes; one left behind could be delivered to a destroyed object.
KSControlCenterController::~KSControlCenterController() {
    // The registry lets go of it only when the process (or a test) resets the shell.
    RunLoop::main().delayedMessages().cancelAllPerformRequests(this);
}

void KSControlCenterController::_releaseWindow() {
    // Both kinds of movement are stopped first, so that neither goes on driving the view while its
    // window is taken away.
    _cleanupAnimator();
    _stopBounceAnimation();
    // Moving the pointer out keeps the window alive through this block while isVisible already
    // answers false; a second call finds null and does nothing.
    if (const auto window = std::move(_window)) {
        _window = nullptr;
        window->setHidden(true);
        // This breaks the ownership cycle, in which the controller holds the window and the window
        // holds the controller.
        window->setRootViewController(nullptr);
    }
}

void KSControlCenterController::_init() {
    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<Object> weakSelf = shared_from_this();
    center->addObserver(weakSelf, std::string(KSDeviceLockStateChangedNotification), nullptr,
                        [this](const Notification&) { _lockStateChanged(); });
    // Dismisses directly instead of going through setUILocked, which would return early when
    // _uiLocked is already true.
    center->addObserver(weakSelf, std::string(kRelockedNotification), nullptr,
                        [this](const Notification&) { _dismissOnLock(); });
    // If the phone is already locked this runs a dismissal before the view has loaded, which is
    // why the dismissal code tests _viewController for null.
    setUILocked(lockScreenManagerSaysUILocked());
    if (const auto foyer = _foyer()) {
        const auto self = sharedFromThis<KSControlCenterController>();
        foyer->outsideParties().registerExternalBehaviorProvider(self);
        foyer->outsideParties().registerExternalPresentationProvider(self);
    }

    // The controller owns the recognizer, so a strong capture in its handler would keep both alive
    // for good.
    const std::weak_ptr<KSControlCenterController> weakController = sharedFromThis<KSControlCenterController>();
    _controlCenterGestureRecognizer = std::make_shared<KSScreenEdgePanGestureRecognizer>(
        shared_from_this(), [weakController](TKGestureRecognizer& recognizer) {
            if (const auto self = weakController.lock()) {
                self->_handleShowControlCenterGesture(recognizer);
            }
        },
        kControlCenterEdgePanType);
    _controlCenterGestureRecognizer->setEdges(TKRectEdgeBottom);
    KSSetStylusTouchesAllowed(*_controlCenterGestureRecognizer, false);
    _controlCenterGestureRecognizer->setDelegate(
        std::dynamic_pointer_cast<TKGestureRecognizerDelegate>(shared_from_this()));
    KSShellServices::current().hardware().mainDisplaySystemGestureManager()->addGestureRecognizerWithType(
        _controlCenterGestureRecognizer, KSSystemGestureTypeShowControlCenter);

    // Created once and reused: _beginPresentation acquires it, and the end of a dismissal
    // relinquishes it.
    _resignActiveAssertion = std::make_shared<TKApplicationSceneDeactivationAssertion>(kResignActiveReason);
    _displayLayoutElement = std::make_shared<WKDisplayLayoutElement>(
        WKSDisplayType::Main, std::string(WKSDisplayLayoutElementControlCenterIdentifier),
        WKSDisplayLayoutElementClass::forClass<KSSDisplayLayoutElement>());
    _systemAgent = std::make_shared<KSControlCenterSystemAgent>();
    // Loads the view at once, because the paging, menu button and presentation methods use
    // _viewController without a null check. It comes after _systemAgent is made, since the panel
    // may ask its delegate for the agent while loading.
    view();
}

void KSControlCenterController::loadView() {
    _rootView = std::make_shared<TKView>(TKScreen::mainScreen()->bounds());
    _rootView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    setView(_rootView);
    _viewController = std::make_shared<CCUIControlCenterViewController>();
    // Set before the panel's view is loaded, so that questions the panel asks during loading
    // already have a delegate to answer them.
    _viewController->setDelegate(std::static_pointer_cast<CCUIControlCenterViewControllerDelegate>(
        sharedFromThis<KSControlCenterController>()));
    _viewController->view();
    // The panel hears of presentations and transitions through the same observer list as outside
    // parties.
    addObserver(_viewController);
}

std::shared_ptr<const CCUIControlCenterSystemAgent>
KSControlCenterController::controlCenterSystemAgentForControlCenterViewController(CCUIControlCenterViewController&) {
    return _systemAgent;
}

// --- Appearance, forwarded by hand while the panel is on screen

bool KSControlCenterController::_isPanelViewInHierarchy() const {
    // viewIfLoaded is used so that asking the question does not itself load the panel's view.
    const auto panelView = _viewController ? _viewController->viewIfLoaded() : nullptr;
    return panelView && panelView->superview();
}

// Until the panel's view has been added to the root view there is nothing to forward;
// _beginPresentation sends an appearance pair of its own when it shows the panel.
void KSControlCenterController::_forwardAppearance(bool appearing, bool animated) {
    if (_isPanelViewInHierarchy()) {
        _viewController->beginAppearanceTransitionAnimated(appearing, animated);
    }
}

void KSControlCenterController::viewWillAppear(bool animated) {
    TKViewController::viewWillAppear(animated);
    _forwardAppearance(true, animated);
}

void KSControlCenterController::viewDidAppear(bool animated) {
    TKViewController::viewDidAppear(animated);
    if (_isPanelViewInHierarchy()) {
        _viewController->endAppearanceTransition();
    }
}

void KSControlCenterController::viewWillDisappear(bool animated) {
    TKViewController::viewWillDisappear(animated);
    _forwardAppearance(false, animated);
}

void KSControlCenterController::viewDidDisappear(bool animated) {
    TKViewController::viewDidDisappear(animated);
    if (_isPanelViewInHierarchy()) {
        _viewController->endAppearanceTransition();
    }
}

// --- Class-level

void KSControlCenterController::notifyControlCenterControlDidActivate(const std::string& name, bool activate) {
    // The name is all the notification carries, so an empty one is dropped and not posted.
    if (name.empty()) {
        return;
    }
    NotificationCenter::defaultCenter()->post(
        std::string(activate ? KSControlCenterControlDidActivateNotification
                             : KSControlCenterControlDidDeactivateNotification),
        nullptr, Value(Value::Dictionary{{std::string(KSControlCenterControlNameKey), Value(name)}}));
}

// --- State

bool KSControlCenterController::isVisible() const {
    // The window is made at the first presentation, so null means not visible. In grabber-only
    // mode this is true although _presented is false.
    return _window && !_window->isHidden();
}

void KSControlCenterController::addObserver(const std::shared_ptr<KSControlCenterObserver>& observer) {
    if (observer) {
        _observers.add(observer);
    }
}

void KSControlCenterController::addRevealObserver(
    const std::shared_ptr<KSControlCenterRevealObserver>& observer) {
    if (observer) {
        _revealObservers.add(observer);
    }
}

void KSControlCenterController::setPresented(bool presented) {
    // Ignoring an unchanged value keeps the announcements paired, with one dismissal for each
    // presentation.
    if (presented == _presented) {
        return;
    }
    // Stored before anyone is told, so an observer or the foyer that asks back sees the new state.
    _presented = presented;
    _observers.notify(presented ? &KSControlCenterObserver::controlCenterWillPresent
                                : &KSControlCenterObserver::controlCenterDidDismiss);
    // The orientation lock override lasts as long as _presented, including both animations.
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        presented, std::string(kOrientationLockReason));
    if (const auto foyer = _foyer()) {
        foyer->outsideParties().externalPresentationProviderPresentationChanged(
            sharedFromThis<KSControlCenterController>());
    }
    // The tenses match the moment of the call: true is set before the panel slides up, false after
    // it has slid away.
    NotificationCenter::defaultCenter()->post(std::string(presented ? KSControlCenterControllerWillPresentNotification
                                                                    : KSControlCenterControllerDidDismissNotification),
                                              sharedFromThis<KSControlCenterController>());
}

void KSControlCenterController::_setTransitioning(bool transitioning) {
    // A dismissal that interrupts a running transition therefore gives observers no second
    // beginning.
    if (transitioning == _transitioning) {
        return;
    }
    _transitioning = transitioning;
    _observers.notify(transitioning ? &KSControlCenterObserver::controlCenterWillBeginTransition
                                    : &KSControlCenterObserver::controlCenterDidFinishTransition);
    if (transitioning) {
        // The picture lives for the length of the movement and is removed when the transition
        // ends.
        _updateCoveredContentSnapshot();
    } else {
        _clearCoveredContentSnapshot();
    }
}

void KSControlCenterController::_updateCoveredContentSnapshot() {
    // The simulated device has no tilt, so its motion effects never ask to skip the picture.
    if (KSGraphicsQuality() == 100 ||
        KSWorkspaceMainDisplayHasForegroundApplications() || KSWorkspaceActiveAlert()) {
        // An earlier picture, if there is one, stays in place here and goes when the transition
        // finishes.
        return;
    }
    const auto image = KSCreateSnapshotImageForWindow(_window, false);
    if (!image) {
        // Without a new image the old one is taken away, so that no outdated picture is shown.
        _clearCoveredContentSnapshot();
        return;
    }
    if (!_coveredContentSnapshot) {
        _coveredContentSnapshot = std::make_shared<TKImageView>();
    }
    _coveredContentSnapshot->setImage(image);
    _coveredContentSnapshot->setFrame(_rootView->bounds());
    // Index 0 puts the picture beneath the panel's view; a picture view that is already there is
    // reused with its new image.
    _rootView->insertSubviewAtIndex(_coveredContentSnapshot, 0);
}

void KSControlCenterController::_clearCoveredContentSnapshot() {
    if (!_coveredContentSnapshot) {
        return;
    }
    _coveredContentSnapshot->removeFromSuperview();
    _coveredContentSnapshot = nullptr;
}

// --- The lock

std::shared_ptr<KSFoyerViewController> KSControlCenterController::_foyer() const {
    const auto& host = presentationHost();
    return host ? host->foyerViewController() : nullptr;
}

void KSControlCenterController::_tellFoyerBehaviorChanged() {
    if (const auto foyer = _foyer()) {
        foyer->outsideParties().externalBehaviorProviderBehaviorChanged(
            sharedFromThis<KSControlCenterController>());
    }
}

// Only the change from unlocked to locked dismisses the panel. Unlocking just records the state,
// and a repeated lock returns early.
void KSControlCenterController::setUILocked(bool locked) {
    if (locked == _uiLocked) {
        return;
    }
    _uiLocked = locked;
    if (locked) {
        _dismissOnLock();
    }
}

void KSControlCenterController::_lockStateChanged() {
    setUILocked(lockScreenManagerSaysUILocked());
}

void KSControlCenterController::_dismissOnLock() {
    if (_preventDismissalOnLockReasons.empty()) {
        // Without animation, so the panel does not slide away over the lock screen.
        dismissAnimated(false);
    }
}

// Withdrawing the last reason does not dismiss by itself: a lock that came while the reason was
// held is not made up for, and the panel stays until the next lock notice or another dismissal.
void KSControlCenterController::preventDismissalOnLockForReason(bool prevent, const std::string& reason) {
    if (prevent) {
        _preventDismissalOnLockReasons.insert(reason);
    } else {
        _preventDismissalOnLockReasons.erase(reason);
    }
}

void KSControlCenterController::setAmbiguousActivationMarginForApp(double margin,
                                                                   const std::shared_ptr<KSApplication>& application) {
    // A margin of -5 becomes 0 and 12.5 stays as it is; the upper bound keeps the value within
    // what a float can hold.
    margin = std::clamp(margin, 0.0, static_cast<double>(std::numeric_limits<float>::max()));
    if (application) {
        application->setObjectForStateSetting(Value(margin), kKSStateSettingCcAmbiguousActivationMargin);
    } else {
        // Without an application the margin is kept in the controller itself and no application's
        // state is touched.
        _ambiguousActivationMarginValue = margin;
    }
}

// --- May it come up

bool KSControlCenterController::allowShowTransition() const {
    const auto refuse = [](const char* format, const std::string& reason) {
        gestureLog().info(format, reason.empty() ? std::string("(unknown reason)") : reason);
        return false;
    };
    const auto& host = presentationHost();
    if (const auto policy = host ? host->mainDisplayPolicy() : nullptr) {
        std::string explanation;
        // The policy is asked with false in every case and with true in addition when the host has
        // any lock state, so under a lock both answers must be yes.
        if (!policy(false, &explanation)) {
            return refuse("Not allowing transition because: %@", explanation);
        }
        // Cleared so that text left by the first answer is not logged as the reason for the
        // second.
        explanation.clear();
        if (host->hasAnyLockState() &&
            !policy(true, &explanation)) {
            return refuse("Not allowing transition while locked because: %@", explanation);
        }
    }
    // A notification centre that has not been made yet cannot be showing, so a null here passes
    // the check.
    if (const auto notificationCenter = KSShellServices::current().notifications().notificationCenterControllerIfExists();
        notificationCenter && notificationCenter->isVisible()) {
        gestureLog().info("Not allowing transition because the NC is already showing.");
        return false;
    }
    if (const auto banners = KSShellServices::current().banners().bannerControllerIfExists();
        banners && banners->isShowingModalBanner()) {
        gestureLog().info("Not allowing transition because a modal banner is showing.");
        return false;
    }
    // An active alert decides alone: the applications beneath it are not asked. They are not asked
    // either while the app switcher covers them.
    if (const auto alert = KSWorkspaceActiveAlert()) {
        if (alert->suppressesControlCenter()) {
            gestureLog().info("Not allowing transition because the top alert suppresses CC.");
            return false;
        }
    } else if (!isAppSwitcherShowing()) {
        const auto applications = KSWorkspaceForegroundApplications();
        // One objection is enough: with two applications in the foreground, either of them can
        // refuse.
        if (std::any_of(applications.begin(), applications.end(),
                        [](const auto& application) { return application->info()->disallowsControlCenter(); })) {
            gestureLog().info("Not allowing transition because the top app suppresses CC.");
            return false;
        }
    }
    if (const auto& host = presentationHost(); host && host->isTypingActive()) {
        gestureLog().info("Not allowing transition because kbd says typing is active.");
        return false;
    }
    if (KSUIIconFirmpressController::_isPeekingOrShowing()) {
        gestureLog().info("Not allowing transition because icon firmpress is peeking or showing.");
        return false;
    }
    return true;
}

bool KSControlCenterController::allowShowTransitionSystemGesture() const {
    // The two flags are tested first, so a pull while the panel is already up or moving is turned
    // down without logging a reason.
    if (_transitioning || _presented || !allowShowTransition()) {
        return false;
    }
    // Under a lock the lock screen has to agree as well, on top of the checks in
    // allowShowTransition.
    if (lockScreenManagerSaysUILocked()) {
        const auto& host = presentationHost();
        if (!host || !host->lockScreenPermitsSystemGestureForPresentingController(this)) {
            gestureLog().info("Not allowing show gesture because we are UI-locked and the lock screen view "
                              "controller doesn't permit it.");
            return false;
        }
    }
    return true;
}

// --- Presenting

void KSControlCenterController::_setupViewForPresentation() {
    // The window is made once and kept hidden between presentations, so level, debug name and
    // feedback behaviour are set up a single time.
    if (!_window) {
        _window = KSIgnoredForAutorotationSecureWindow::withScreenDebugNameRootViewController(
            TKScreen::mainScreen(), std::string(kWindowDebugName), sharedFromThis<KSControlCenterController>());
        _window->setWindowLevel(kWindowLevel);
        _window->setHidden(true);
        _feedbackBehavior = std::make_shared<TKEdgeFeedbackBehavior>(0);
    }
    // Without a window host the orientation of the previous presentation is used again.
    if (const auto& windowHost = KSShellServices::current().base().windowHost()) {
        _orientation = windowHost->activeInterfaceOrientation();
    }
    // The window does not autorotate: it is turned to the interface's
    // orientation each time the control centre comes up.
    _window->_setRotatableViewOrientationDurationForce(_orientation, 0, true);
    // Follows the rotation above, because the window is placed for the orientation it has just
    // been given.
    _window->_placeOverScreenInInterfaceOrientationWithDuration(0);
    // Taken anew at each presentation, after the window has been turned and placed.
    _feedbackBehavior->setDistance(_yValueForOpen());
}

// The window is brought up on every call, but the holds below are taken once per presentation.
void KSControlCenterController::_beginPresentation() {
    _setupViewForPresentation();
    _window->setHidden(false);
    _tellFoyerBehaviorChanged();
    _feedbackBehavior->userInteractionStarted();
    if (const auto& host = presentationHost()) {
        host->showWindow(_window);
    }
    // A panel that is already up or moving keeps the holds it has; taking them again would leave
    // them unbalanced, as finishing releases them once.
    if (_presented || _transitioning) {
        return;
    }
    const auto panelView = _viewController->view();
    // Grabber-only mode shows the window with just the grabber: no hold is taken and _presented
    // stays false, so _endPresentation is able to hide the window again.
    if (_inGrabberOnlyMode) {
        _placeGrabber();
        panelView->setHidden(true);
        return;
    }
    // This hold and the banner hold cover the movement and are released when it ends, even with
    // the panel open. The deactivation assertion and the layout element stay until the panel has
    // been dismissed.
    KSShellServices::current().backlight().backlightController()->setIdleTimerDisabledForReason(
        true, std::string(kRevealReason));
    KSShellServices::current().banners().bulletinWindowController()->setBusyForReason(true, std::string(kRevealReason));
    _resignActiveAssertion->acquire();
    _displayLayoutElement->activateWithBuilder([](WKSDisplayLayoutElement& element) {
        element.setFillsDisplayBounds(true);
        element.setLevel(static_cast<std::int64_t>(kWindowLevel));
        element.setLayoutRole(kDisplayLayoutRole);
    });
    // The matching call that disables it again is made at the end of a dismissal if the interface
    // is locked then.
    RWSHIDServicesAmbientLightSensorEnableAutoBrightness(true);
    // Announced before the panel is placed, so observers hear of the presentation ahead of any
    // movement.
    setPresented(true);

    panelView->setFrame(_rootView->bounds());
    // Starts from a reveal of 0, which gives the animation or the finger a closed panel to move.
    _revealSlidingViewToHeight(0);
    // A dismissal hides the panel's view without removing it, so later presentations find it in
    // place and skip this.
    if (!panelView->superview()) {
        addChildViewController(_viewController);
        _rootView->addSubview(panelView);
    }
    // The appearance pair encloses the unhiding, so the panel's appearance callbacks run around
    // the moment it becomes visible.
    _viewController->beginAppearanceTransitionAnimated(true, false);
    if (_fullScreenGrabberContainer) {
        _fullScreenGrabberContainer->setHidden(true);
    }
    panelView->setHidden(false);
    _viewController->endAppearanceTransition();
    // Pending layout is settled now, so that it is not swept into the sliding animation that
    // follows.
    TKView::performWithoutAnimation([this] { _rootView->layoutIfNeeded(); });
}

void KSControlCenterController::_endPresentation() {
    // Does nothing while _presented is true, so a dismissal must call setPresented(false) before
    // it comes here.
    if (!_presented && _window && !_window->isHidden()) {
        _window->setHidden(true);
    }
}

void KSControlCenterController::presentAnimatedCompletion(bool animated, std::function<void()> completion) {
    // Cleared first, because _beginPresentation reads it and would otherwise stop after placing
    // the grabber.
    _inGrabberOnlyMode = false;
    _beginPresentation();
    _presentWithDurationCompletion(animated ? kTransitionAnimationDuration : 0, std::move(completion));
}

void KSControlCenterController::_presentWithDurationCompletion(double duration, std::function<void()> completion) {
    // An open panel has nothing to animate: the completion runs at once and observers see no
    // transition.
    if (_fullyRevealed) {
        if (completion) {
            completion();
        }
        return;
    }
    _setTransitioning(true);
    const std::weak_ptr<KSControlCenterController> weakSelf = sharedFromThis<KSControlCenterController>();
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        duration, 0, 0, [this] { _revealSlidingViewToHeight(_yValueForOpen()); },
        [weakSelf, completion = std::move(completion)](bool) mutable {
            // If the controller has gone by the time the animation ends, the caller's completion
            // is dropped along with the finishing work.
            if (const auto self = weakSelf.lock()) {
                self->_finishPresentingCompletion(true, std::move(completion));
            }
        });
}

void KSControlCenterController::dismissAnimatedWithAdditionalAnimationsCompletion(bool animated,
                                                                                  std::function<void()> animations,
                                                                                  std::function<void()> completion) {
    // Done before the check for a presented panel, so the grabber goes even when there is nothing
    // else to dismiss.
    hideGrabberAnimated(animated);
    _dismissWithDurationAdditionalAnimationsCompletion(animated ? kTransitionAnimationDuration : 0,
                                                       std::move(animations), std::move(completion));
}

void KSControlCenterController::_dismissWithDurationAdditionalAnimationsCompletion(double duration,
                                                                                   std::function<void()> animations,
                                                                                   std::function<void()> completion) {
    // Every modal inside the panel goes first (there is no panel before the view has loaded).
    while (_viewController && _viewController->dismissModalFullScreenIfNeeded()) {
    }
    // With nothing presented the completion still runs, at once, so callers such as the lock
    // handler may dismiss without checking first.
    if (!_presented) {
        if (completion) {
            completion();
        }
        return;
    }
    // A bounce or an interactive animator still running would compete with the dismissal for the
    // sliding view.
    _stopBounceAnimation();
    _cleanupAnimator();
    // When a transition is already under way its beginning has been announced, so this is skipped
    // and the dismissal carries on from there. Observers are told a duration only for a fresh,
    // animated dismissal; false says that it ends closed.
    if (!_transitioning) {
        _setTransitioning(true);
        if (duration > 0) {
            _observers.notify(&KSControlCenterObserver::controlCenterWillFinishTransitionOpenWithDuration, false,
                              duration);
        }
    }
    const std::weak_ptr<KSControlCenterController> weakSelf = sharedFromThis<KSControlCenterController>();
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        duration, 0, 0,
        [this, animations = std::move(animations)] {
            _revealSlidingViewToHeight(_yValueForClosed());
            _setLockHUDHidden(false);
            // The caller's animations run inside the same block, so they share the panel's
            // duration.
            if (animations) {
                animations();
            }
        },
        [weakSelf, completion = std::move(completion)](bool) mutable {
            if (const auto self = weakSelf.lock()) {
                self->_finishPresentingCompletion(false, std::move(completion));
            }
        });
}

void KSControlCenterController::_finishPresentingCompletion(bool open, std::function<void()> completion) {
    // Comes before the check below, so the transition flag and the covering picture are cleared
    // even if the panel is no longer presented.
    _setTransitioning(false);
    if (_presented) {
        _fullyRevealed = open;
        // Sets the exact end value, 1 or 0, whatever fraction the movement last reported.
        _viewController->setRevealPercentage(open ? 1 : 0);
        // Released for an open panel too: this and the banner hold belong to the movement and not
        // to the panel being up.
        KSShellServices::current().backlight().backlightController()->setIdleTimerDisabledForReason(
            false, std::string(kRevealReason));
        KSShellServices::current().banners().bulletinWindowController()->setBusyForReason(false,
                                                                                std::string(kRevealReason));
        if (!open) {
            _viewController->beginAppearanceTransitionAnimated(false, false);
            _viewController->view()->setHidden(true);
            _viewController->endAppearanceTransition();
            // Must come before _endPresentation, which refuses to hide the window while _presented
            // is true.
            setPresented(false);
            _resignActiveAssertion->relinquish();
            _displayLayoutElement->deactivate();
            if (lockScreenManagerSaysUILocked()) {
                RWSHIDServicesAmbientLightSensorDisableAutoBrightness();
            }
            _setLockHUDHidden(false);
            _endPresentation();
            // Told after the window has been hidden, so the foyer asks about the final state.
            _tellFoyerBehaviorChanged();
        }
        KSWorkspaceUpdateFrontmostApplicationEventPort();
        hideGrabberAnimated(false);
    }
    // Last of all, so that the caller's code sees the settled state and can present or dismiss
    // again.
    if (completion) {
        completion();
    }
}

// Returns true when the tap has been used up here. With a modal open inside the panel, one tap
// closes that modal and the next dismisses the panel.
bool KSControlCenterController::handleMenuButtonTap() {
    if (!isVisible()) {
        return false;
    }
    if (!_viewController->dismissModalFullScreenIfNeeded()) {
        dismissAnimated(true);
    }
    return true;
}

// --- Pages, for the performance tests

long KSControlCenterController::numberOfActivePages() const {
    // Needs no null check, because _init has already loaded the view that creates _viewController.
    return _viewController->numberOfActivePages();
}

void KSControlCenterController::scrollToPageAnimatedWithCompletion(long page, bool animated,
                                                                   std::function<void()> completion) {
    _viewController->scrollToPageAnimatedWithCompletion(page, animated, std::move(completion));
}

void KSControlCenterController::abortAnimatedTransition() {
    _viewController->abortAnimatedTransition();
}

// --- The cover pages' participant

std::shared_ptr<TKCoordinateSpace> KSControlCenterController::presentationCoordinateSpace() const {
    // The same view is the coordinate space of the region returned below, so the two agree.
    return _rootView;
}

std::vector<std::shared_ptr<KSFoyerRegion>> KSControlCenterController::presentationRegions() const {
    // The answer depends on _presented, which is why setPresented tells the foyer whenever that
    // changes: no region while dismissed, one overlay over the whole root view otherwise.
    if (!_presented) {
        return {};
    }
    return {KSFoyerRegion::regionForCoordinateSpace(_rootView)->role(KSFoyerRegionRole::Overlay)};
}
