// The car screen controller's top display, focus and input: what counts as
// on top of the car screen, and what follows from it (status bar, focus, the
// car's back button, taking the car's screen), and the car's buttons.

#include "base/KSShellServices.h"
#include "car/KSCorvidScreenController.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertWindow.h"
#include "alerts/KSAlertWindowViewController.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSDeactivationSettings.h"
#include "applications/KSStateSettings.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSUIPluginManager.h"
#include "backlight/KSScreenshotManager.h"
#include "car/KSCarWindowLayoutStrategy.h"
#include "car/KSCorvidAlertWindow.h"
#include "car/KSCorvidIconController.h"
#include "car/KSCorvidIconWindow.h"
#include "car/KSCorvidLoggingAlertItem.h"
#include "car/KSCorvidNotificationWindow.h"
#include "car/KSCorvidNowPlayingController.h"
#include "car/KSCorvidNowPlayingWindow.h"
#include "car/KSCorvidScreenFocusController.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "car/KSCorvidStatusBarWindow.h"
#include "hardware/KSHardwareButtonsHost.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "alerts/KSWorkspaceRemoteAlertFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKPress.h"
#include "toolkit/TKFocusSystem.h"
#include "toolkit/TKLayoutDirection.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSCorvidIdentifiers.h"
#include "kestrineuiservices/KSSUICarDisplayNowPlaying.h"
#include "roadlink/RLAppPolicy.h"
#include "roadlink/RLDiagnostics.h"
#include "sillwork/SWSettingFlag.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKUIFocusMovementAction.h"
#include "welkin/WKWorkspaceLog.h"

#include <fmt/format.h>

#include <algorithm>

#include <unistd.h>

namespace {

constexpr const char* kTopDisplayStatusBarReason = "topDisplay";
constexpr const char* kLauncherRequester = "Launcher";
// Hosting the front application's car scene held while car alerts covered it.
constexpr const char* kLaunchSuspendRequester = "LaunchSuspend";
constexpr const char* kTakeScreenReasonUserActivatedApp = "user activated app";
constexpr const char* kTakeScreenReasonHomeButton = "corvid home button pressed";
constexpr const char* kMapsBundleIdentifier = "com.orvane.maps";
// The car's back button stays disabled this long after a top-display change,
// or for the animation and this much more.
constexpr double kTopDisplayBackHoldDelay = 0.8;
constexpr double kAnimationBackHoldExtra = 0.5;
// Override bits of the status bar: in call, and the two navigation bits.
constexpr std::uint64_t kInCallOverride = 1;
constexpr std::uint64_t kNavigationOverrides = 0xC0;
// The car's buttons as the assistant's event sources.
constexpr KSUIPluginEventSource kHomeButtonSource = 7;
constexpr KSUIPluginEventSource kEndCallButtonSource = 13;
constexpr KSUIPluginEventSource kCarVoiceButtonSource = 10;
// The assistant's activation events of the car's buttons.
constexpr KSUIPluginActivationEvent kCarVeskaButtonEvent = 7;
constexpr KSUIPluginActivationEvent kCarVoiceButtonEvent = 10;

// Gives null both for a null display and for one of another type, so callers can test the result
// directly. asAlert below works the same way.
std::shared_ptr<KSApplication> asApplication(const std::shared_ptr<Object>& display) {
    return std::dynamic_pointer_cast<KSApplication>(display);
}

std::shared_ptr<KSAlert> asAlert(const std::shared_ptr<Object>& display) {
    return std::dynamic_pointer_cast<KSAlert>(display);
}

// The settings of a top display: an application's or an alert's.
const KSDisplaySettingsProtocol* settingsOf(const std::shared_ptr<Object>& display) {
    // Casts across to the settings interface. The result is a plain pointer that owns nothing, so
    // it is good only while the display is alive, and it is null for a null display.
    return dynamic_cast<const KSDisplaySettingsProtocol*>(display.get());
}

bool isNowPlayingApplication(const KSApplication& application) {
    return application.boolForActivationSetting(kKSAppActivationSettingAsNowPlaying);
}

// A missing factory, or one without settings, counts as 0 seconds.
double animationDuration(const std::shared_ptr<SWUIAnimationFactory>& factory) {
    return factory && factory->settings() ? factory->settings()->duration() : 0;
}

} // namespace

// For the plain case in which one object plays both parts. The effective display decides the
// focus, the status bar and the banner suspension; the actual one decides whether now playing
// shows, and is what _handleSuspendTopMost looks at first when something has to be closed.
void KSCorvidScreenController::setEffectiveTopDisplay(const std::shared_ptr<Object>& display, bool corvidTrigger,
                                                      const std::shared_ptr<SWUIAnimationFactory>& factory) {
    setEffectiveTopDisplayActualTopDisplay(display, display, corvidTrigger, factory);
}

// Takes over a new pair of top displays. It first works out whether now playing shows and which
// process should have the focus, and leaves if nothing changed. Then it moves the alert observer,
// holds the back button, takes the focus and stores the pair, and last runs the steps that read
// the stored pair. Without a screen it does nothing.
void KSCorvidScreenController::setEffectiveTopDisplayActualTopDisplay(
    const std::shared_ptr<Object>& effective, const std::shared_ptr<Object>& actual, bool corvidTrigger,
    const std::shared_ptr<SWUIAnimationFactory>& factory) {
    const auto topApplication = asApplication(actual);
    const auto policy = topApplication ? _configuration->policyForApp(*topApplication) : nullptr;
    // Now playing stands in for an application that the policy keeps off the car screen, provided
    // it is launched through the music service or carries the now-playing setting. An application
    // that may show on the car screen gets false here even while it plays.
    const bool showNowPlaying =
        policy && !policy->canDisplayOnCarScreen() &&
        (policy->launchUsingMusicUIService() || isNowPlayingApplication(*topApplication));
    const auto effectiveApplication = asApplication(effective);
    // With no application as the effective display, this process itself is to have the focus.
    const pid_t focusPid = effectiveApplication ? effectiveApplication->pid() : ::getpid();
    if (!_screen) {
        return;
    }
    // The process is compared as well as the objects: the same application with a new pid, for
    // example after a relaunch, must go on and take the focus again. Without a focus controller
    // the call also goes on.
    if (effective == _effectiveTopDisplay && actual == _actualTopDisplay && showNowPlaying == _showingNowPlaying &&
        _focusController && _focusController->focusedPid() == focusPid) {
        return;
    }

    // The old alert loses its observer before the new one gets it. If the same alert stays on top,
    // it ends up observed once; in the opposite order it would end up with no observer.
    if (const auto previous = asAlert(_effectiveTopDisplay)) {
        previous->removeObserver(std::static_pointer_cast<KSAlertObserver>(sharedFromThis<KSCorvidScreenController>()));
    }
    std::string base;
    std::shared_ptr<TKWindow> window;
    double priority = kLauncherFocusPriority;
    std::string bundleIdentifier = kClientIdentifier;
    // An alert is focused through the alert window under this process, and an application by its
    // own bundle identifier and pid with no window. In the remaining case the launcher's icon
    // window has the focus, though an application may still be the actual top display; the back
    // hold is then named after that application.
    if (const auto alert = asAlert(effective)) {
        alert->addObserver(std::static_pointer_cast<KSAlertObserver>(sharedFromThis<KSCorvidScreenController>()));
        base = alert->className();
        window = _alertManager ? _alertManager->alertWindow() : nullptr;
        priority = kCarAlertFocusPriority;
    } else if (effectiveApplication) {
        base = effectiveApplication->bundleIdentifier();
        priority = kApplicationFocusPriority;
        bundleIdentifier = effectiveApplication->bundleIdentifier();
    } else {
        base = topApplication ? topApplication->bundleIdentifier() : kLauncherRequester;
        window = _iconWindow;
    }
    // With an animation of 0.25 seconds the hold lasts 0.75; with no factory it lasts 0.8. A
    // factory that has no settings gives 0.5.
    _holdACBackForDelay(base, factory ? animationDuration(factory) + kAnimationBackHoldExtra
                                      : kTopDisplayBackHoldDelay);
    _dropFocus(kStatusBarFocusReason);
    _takeFocus(priority, kTopDisplayFocusReason, window, bundleIdentifier, focusPid);
    // Both are stored before the calls below, which read them. updateStatusBarStateForDisplay
    // would even return without effect, because it ignores a display that is not the stored
    // effective one.
    _actualTopDisplay = actual;
    _effectiveTopDisplay = effective;
    _toggleNotificationSuspendedState();
    _toggleNowPlayingVisible(showNowPlaying);
    // A change that was not triggered from the car leaves the car's screen with whoever has it.
    if (corvidTrigger) {
        _takeScreenIfNecessaryForTopDisplayActivation();
    }
    updateStatusBarStateForDisplay(_effectiveTopDisplay, factory);
}

// Applies the bar style and visibility that the display asks for through its state settings. A
// call for a display that is no longer the effective one is dropped, so a late caller cannot
// overwrite the bar of the current one.
void KSCorvidScreenController::updateStatusBarStateForDisplay(const std::shared_ptr<Object>& display,
                                                              const std::shared_ptr<SWUIAnimationFactory>& factory) {
    if (!_screen || display != _effectiveTopDisplay || !_statusBarViewController) {
        return;
    }
    // While the assistant presents or shows, the bar keeps the launcher's style over it.
    const bool assistantUp = _veskaState == 1 || _veskaState == 2;
    // Null in three cases that are treated alike: the assistant is up, the launcher is on top and
    // display is null, or the object has no settings. The bar is then shown in the default style.
    const auto* settings = assistantUp ? nullptr : settingsOf(display);
    if (!settings) {
        _statusBarViewController->updateStatusBarWithRequestedStyleAnimationFactory(kCarStatusBarStyleDefault,
                                                                                    factory);
        _statusBarViewController->setStatusBarHiddenForReasonWithAnimationFactory(false, kTopDisplayStatusBarReason,
                                                                                  factory);
        return;
    }
    // A setting that is absent or not a number falls back to the default style.
    const Value requested = settings->objectForStateSetting(kKSStateSettingCorvidStatusBarStyle);
    const std::int64_t style = requested.isNumber() ? requested.integerValue() : kCarStatusBarStyleDefault;
    // The order depends on the direction. A bar that is to be hidden is hidden before it is
    // restyled, and one that is to be shown gets its style first, so the restyling falls on the
    // hidden side of the change.
    if (settings->boolForStateSetting(kKSStateSettingCorvidStatusBarHidden)) {
        _statusBarViewController->setStatusBarHiddenForReasonWithAnimationFactory(true, kTopDisplayStatusBarReason,
                                                                                  factory);
        _statusBarViewController->updateStatusBarWithRequestedStyleAnimationFactory(style, factory);
    } else {
        _statusBarViewController->updateStatusBarWithRequestedStyleAnimationFactory(style, factory);
        _statusBarViewController->setStatusBarHiddenForReasonWithAnimationFactory(false, kTopDisplayStatusBarReason,
                                                                                  factory);
    }
}

// Brings the launcher and the bar's separator in line with the stored top display, so it has to
// run after that display was set. Now playing or an application hides the icons. An alert leaves
// them in place, but hides the separator if it impersonates an application.
void KSCorvidScreenController::cleanupForTopDisplayIfNecessaryWithAnimationFactory(
    const std::shared_ptr<SWUIAnimationFactory>& factory) {
    const bool launcherHidden = _showingNowPlaying || asApplication(_effectiveTopDisplay) != nullptr;
    if (_iconController) {
        _iconController->setHiddenWithAnimationFactory(launcherHidden, factory);
    }
    const auto alert = asAlert(_effectiveTopDisplay);
    const bool hideSeparator = launcherHidden || (alert && alert->_impersonatesApplicationWithBundleID());
    if (const auto statusBar = _statusBarViewController) {
        // The block holds the status bar controller itself and does not need this object to stay
        // alive.
        SWUIAnimationFactory::animateWithFactoryActions(
            factory, [statusBar, hideSeparator] { statusBar->setSeparatorHidden(hideSeparator); });
    }
    // The launcher came or went: its icons may take the focus, or lose it.
    if (_focusController && _focusController->focusSystem()) {
        _focusController->focusSystem()->setNeedsFocusUpdate();
    }
}

// Gives a launch that did not complete the same check as a change of top display, against the pair
// stored earlier. A launch not triggered from the car is ignored.
void KSCorvidScreenController::handleUncompletedAppLaunchWithCorvidTrigger(bool corvidTrigger) {
    if (corvidTrigger && _screen) {
        _takeScreenIfNecessaryForTopDisplayActivation();
    }
}

// Takes the screen if an application is the effective top display, or if the actual one is
// launched through the music service or marked as now playing. With only an alert or the bare
// launcher on top it returns without taking anything.
void KSCorvidScreenController::_takeScreenIfNecessaryForTopDisplayActivation() {
    const auto topApplication = asApplication(_actualTopDisplay);
    const auto policy = topApplication ? _configuration->policyForApp(*topApplication) : nullptr;
    if (!asApplication(_effectiveTopDisplay) && !(policy && policy->launchUsingMusicUIService()) &&
        !(topApplication && isNowPlayingApplication(*topApplication))) {
        return;
    }
    WKLogWorkspace().info("[KSCorvidScreenController] takeScreenIfNecessaryForTopDisplayActivation: corvidScreen: "
                          "taking");
    if (_externalDevice) {
        _externalDevice->takeScreenForClientReason(kClientIdentifier, kTakeScreenReasonUserActivatedApp);
    }
}

// Without a now-playing controller the answer is false and comes before this call returns, so the
// block must not rely on being called later.
void KSCorvidScreenController::notifyWhenNowPlayingIsActiveWithTimeout(const std::function<void(bool)>& block,
                                                                       double timeout) {
    if (_nowPlayingController) {
        _nowPlayingController->notifyWhenActiveWithTimeout(block, timeout);
    } else if (block) {
        block(false);
    }
}

void KSCorvidScreenController::setNowPlayingForWorkspaceApplication(
    const std::shared_ptr<KSWorkspaceApplication>& application) {
    if (!application || !application->application() || !_nowPlayingController) {
        return;
    }
    // Holds the identifier of the icon the launch came from. The now-playing icon asks for the
    // "nowplaying" state; another icon, or none, asks for "current". The application's bundle
    // identifier goes along in both cases.
    const Value leaf = application->objectForActivationSetting(kKSAppActivationSettingFromIconWithLeafIdentifier);
    const bool fromNowPlayingIcon = leaf.asString() == KSCorvidNowPlayingIdentifier;
    _nowPlayingController->switchToState(std::make_shared<const KSSUICarNowPlayingStateContext>(
        std::string(fromNowPlayingIcon ? "nowplaying" : "current"), application->application()->bundleIdentifier()));
}

// Switches hosting and focus in opposite directions: showing now playing disables this requester's
// hosting and takes the focus, hiding it enables the hosting and drops the focus. It runs on each
// accepted change of the top displays, even if visible stays the same, so the calls made here have
// to bear repetition.
void KSCorvidScreenController::_toggleNowPlayingVisible(bool visible) {
    _showingNowPlaying = visible;
    if (_nowPlayingWindow) {
        _nowPlayingWindow->setUserInteractionEnabled(visible);
    }
    if (visible) {
        if (_nowPlayingSceneHostManager) {
            _nowPlayingSceneHostManager->disableHostingForRequester(kNowPlayingHostingRequester);
        }
        _takeFocus(kNowPlayingFocusPriority, kNowPlayingFocusReason, _nowPlayingWindow, kClientIdentifier,
                   ::getpid());
    } else {
        if (_nowPlayingSceneHostManager) {
            _nowPlayingSceneHostManager->enableHostingForRequesterPriority(kNowPlayingHostingRequester,
                                                                          kNowPlayingFocusPriority);
        }
        _dropFocus(kNowPlayingFocusReason);
    }
}

// Appends the media time with six decimals: base "Launcher" at 1234.5 gives
// "Launcher-1234.500000". Two holds with the same base at different times thus have separate
// entries, and the end of one does not remove the other. Callers must keep the string, because a
// second call gives a different name.
std::string KSCorvidScreenController::_acBackRequesterWithBase(const std::string& base) const {
    return fmt::format("{}-{:f}", base, Clock::current().mediaTime());
}

// Overlapping holds add up. One of 0.8 seconds begun at 10.0 and another begun at 10.5 leave at
// 10.8 and 11.3, so an entry remains until 11.3. The delayed block holds the controller weakly and
// does nothing once it is gone.
void KSCorvidScreenController::_holdACBackForDelay(const std::string& base, double delay) {
    const std::string requester = _acBackRequesterWithBase(base);
    _setACBackEnabledForRequester(false, requester);
    const std::weak_ptr<KSCorvidScreenController> weakSelf = sharedFromThis<KSCorvidScreenController>();
    DispatchQueue::main()->after(delay, [weakSelf, requester] {
        if (const auto controller = weakSelf.lock()) {
            controller->_setACBackEnabledForRequester(true, requester);
        }
    });
}

// Keeps a set of the requesters that want the back button disabled. Enabling removes just the
// caller's own entry, so the other holds go on. An empty name is a programming error, and on a car
// without back support nothing is recorded.
void KSCorvidScreenController::_setACBackEnabledForRequester(bool enabled, const std::string& requester) {
    KS_ASSERT(!requester.empty(), "Invalid parameter not satisfying: requester");
    if (!_configuration->isACBackSupported()) {
        return;
    }
    if (enabled) {
        // erase returns 0 for a name that is not in the set, so a repeated removal changes nothing
        // and logs nothing.
        if (_acBackDisabledReasons.erase(requester) > 0) {
            KSLogCommon().info("Removing AC_BACK requester %@", requester);
        }
    } else {
        _acBackDisabledReasons.insert(requester);
        KSLogCommon().info("Adding AC_BACK requester %@", requester);
    }
}

// Home and an unhandled back press share one path; only home may take the screen from the car.
void KSCorvidScreenController::handleACHomeUp() {
    _handleMenuEventAndTakeScreen(true);
}

void KSCorvidScreenController::handleUnhandledBack() {
    _handleMenuEventAndTakeScreen(false);
}

// Goes straight to closing what is on top, without offering the press to a banner and without
// scrolling the icon pages.
void KSCorvidScreenController::handleLongBackPress() {
    _handleSuspendTopMost();
}

// The press is passed on only while the assistant is visible and has no effect here otherwise.
void KSCorvidScreenController::handleEndCallButtonPress() {
    if (KSAssistantController::isAssistantVisible()) {
        KSShellServices::current().assistant().uiPluginManager()->handleButtonTapFromSource(kEndCallButtonSource);
    }
}

// An alert that is not on top is ignored. Its value is read when it becomes the effective display,
// because that change runs the same toggle.
void KSCorvidScreenController::alertBannerSuppressionChanged(const std::shared_ptr<KSAlert>& alert) {
    if (alert && alert == _effectiveTopDisplay) {
        _toggleNotificationSuspendedState();
    }
}

void KSCorvidScreenController::_toggleNotificationSuspendedState() {
    if (_notificationController) {
        const auto alert = asAlert(_effectiveTopDisplay);
        // Passes false as well as true: when the top display is no alert, or one that allows
        // banners, this ends the suspension an earlier alert had caused. The assistant suspends
        // under a reason of its own, so neither lifts the other's.
        _notificationController->setSuspendedForReason(alert && alert->suppressesBanners(),
                                                       kTopDisplaySuppressesNotificationsReason);
    }
}

// Handles a menu press in one of two ways. Normally a banner is asked first, then the screen is
// taken if the caller wants it, and then the topmost thing is closed or the icons scroll to their
// first page. While locked out, the press only switches between this interface and the car's own.
void KSCorvidScreenController::_handleMenuEventAndTakeScreen(bool take) {
    if (_screenState != ScreenLockedOut) {
        const auto presenter = _notificationWindow ? _notificationWindow->notificationViewController() : nullptr;
        // A banner that handles the press ends it here, before the screen is taken and before
        // anything below the banner is closed.
        if (presenter && presenter->handleMenuEvent()) {
            return;
        }
        if (take) {
            WKLogWorkspace().info(
                "[KSCorvidScreenController] handleMenuEventAndTakeScreen: corvidScreen: taking");
            if (_externalDevice) {
                _externalDevice->takeScreenForClientReason(kClientIdentifier, kTakeScreenReasonHomeButton);
            }
        }
        // With no top display and no assistant the launcher itself is in front, so there is
        // nothing to close.
        if (_actualTopDisplay || _effectiveTopDisplay || KSAssistantController::isAssistantVisible()) {
            _handleSuspendTopMost();
        } else {
            _scrollToFirstIconPageIfPossible();
        }
        return;
    }
    // While locked out, a home press takes the screen if the car has it. If the screen is already
    // available here, or the press was a back press, the car is asked to show its own interface
    // instead.
    if (take && !_externalDeviceScreenAvailable) {
        WKLogWorkspace().info(
            "[KSCorvidScreenController] handleMenuEventAndTakeScreen: corvidScreen: taking for lock toggle");
        if (_externalDevice) {
            _externalDevice->takeScreenForClientReason(kClientIdentifier, kTakeScreenReasonHomeButton);
        }
    } else {
        WKLogWorkspace().info("[KSCorvidScreenController] handleMenuEventAndTakeScreen: corvidScreen: requesting car "
                              "ui for lock toggle");
        if (_externalDevice) {
            _externalDevice->requestCarUIForURL(std::nullopt);
        }
    }
}

// Closes one thing per press, trying the assistant first, then an application, then an alert. If
// none of them applies, nothing happens.
void KSCorvidScreenController::_handleSuspendTopMost() {
    if (KSAssistantController::isAssistantVisible()) {
        // The assistant's plugin gets the tap and decides what it means, so the application below
        // stays as it is.
        KSShellServices::current().assistant().uiPluginManager()->handleButtonTapFromSource(kHomeButtonSource);
        return;
    }
    bool carShowsApplication = false;
    // The coordinator, the scene manager, the layout controller and the layout may each be
    // missing. The flag then stays false and the two other tests for an application decide.
    if (const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists()) {
        const auto manager = coordinator->sceneManagerForDisplay(_dizDisplay);
        const auto layoutController = manager ? manager->layoutController() : nullptr;
        const auto layout = layoutController ? layoutController->layoutState() : nullptr;
        carShowsApplication = layout && layout->elementWithRole(KSLayoutRole::Primary);
    }
    // An application in front on the main display counts here too, not just one on the car screen.
    // The alert branch is reached only if all three tests fail.
    if (KSWorkspaceMainDisplayHasForegroundApplications() || asApplication(_actualTopDisplay) ||
        carShowsApplication) {
        KSWorkspaceActivateKestrineWithCompletion(nullptr);
    } else if (const auto alert = asAlert(_actualTopDisplay)) {
        KSWorkspaceDeactivateCorvidAlert(alert, sharedFromThis<KSCorvidScreenController>());
    }
}

// First offers the press to the icon pages; a scroll uses it up. Otherwise the press goes to the
// car as "oem:back", if back is supported and not held. While the icons are still scrolling no
// second scroll starts, and it is the hold added by the first one that keeps a quick second press
// from reaching the car.
void KSCorvidScreenController::handleBackPress() {
    if (_scrollToFirstIconPageIfPossible()) {
        return;
    }
    if (_configuration->isACBackSupported() && _isACBackEnabled() && _externalDevice) {
        _externalDevice->requestCarUIForURL(std::string("oem:back"));
    }
}

// Leaves the status bar for good: the remembered scene is forgotten first and, unlike in
// _moveFocusOutOfStatusBar, gets no action telling it to take the focus back.
void KSCorvidScreenController::handleStatusBarBackPress() {
    _previouslyFocusedScene.reset();
    _dropFocus(kStatusBarFocusReason);
    _requestFocusUpdate();
}

void KSCorvidScreenController::_requestFocusUpdate() {
    if (_focusController && _focusController->focusSystem()) {
        _focusController->focusSystem()->requestFocusUpdate();
    }
}

// Moves the focus once per detent, forward for positive counts and backward for negative ones, so
// -3 asks for up to three moves to the previous item. Turns from a device other than the current
// one are ignored.
void KSCorvidScreenController::carDeviceKnobTurned(const std::shared_ptr<RLCarDevice>& device, std::int64_t detents) {
    if (device != _externalDevice || !_focusController || !_focusController->focusSystem()) {
        return;
    }
    const auto& focus = _focusController->focusSystem();
    // A banner takes the knob's turns itself while it has the focus.
    if (_notificationWindow && focus->focusWindow() == _notificationWindow) {
        const auto& presenter = _notificationWindow->notificationViewController();
        // A banner that does not use the turn lets it fall through to the ordinary focus movement.
        if (presenter && presenter->wheelChangedWithEvent(detents)) {
            return;
        }
    }
    const TKFocusHeading heading = detents > 0 ? TKFocusHeading::Next : TKFocusHeading::Previous;
    for (std::int64_t step = 0; step < std::abs(detents); ++step) {
        if (focus->moveFocusInHeading(heading)) {
            continue;
        }
        // Past the status bar's last item the knob goes back to the application.
        if (_statusBarWindow && focus->focusWindow() == _statusBarWindow &&
            _isFocusMovementAllowed(static_cast<std::uint64_t>(heading), true)) {
            _moveFocusOutOfStatusBar();
            _requestFocusUpdate();
        }
        // The first move that fails ends the turn. If the second of five detents fails, the other
        // three are dropped, also when the focus has just left the status bar, so a fast turn does
        // not run on into the application.
        break;
    }
}

// The focused item gets the press first. Only if there is no focus system, or it selects nothing,
// is a Select press made up and sent through the event dispatcher.
void KSCorvidScreenController::carDeviceKnobPressed(const std::shared_ptr<RLCarDevice>& device) {
    if (device != _externalDevice) {
        return;
    }
    const auto& focus = _focusController ? _focusController->focusSystem() : nullptr;
    if (focus && focus->selectFocusedItem()) {
        return;
    }
    // Windows that take the knob's presses themselves (a banner, now playing).
    const auto dispatcher = TKEventDispatcher::sharedInstance();
    // What pressDown returns is handed to pressUp, so both halves belong to the same press, and it
    // is complete within this call.
    dispatcher->pressUp(dispatcher->pressDown(TKPressType::Select));
}

// Asks the movement manager, giving it the start of the movement (1 for the status bar, 0 for
// elsewhere), the reading direction and the driver's side. Without a manager no movement is
// allowed.
bool KSCorvidScreenController::_isFocusMovementAllowed(std::uint64_t heading, bool fromStatusBar) const {
    const bool leftHandDrive = _configuration->layoutJustification() == KSCorvidLayoutJustification::LeftHandDrive;
    const bool rightToLeft =
        TKApplicationUserInterfaceLayoutDirection() == TKUserInterfaceLayoutDirection::RightToLeft;
    return _focusMovementManager &&
           _focusMovementManager->isMovementAllowedForHeading(heading, fromStatusBar ? 1 : 0, rightToLeft,
                                                              leftHandDrive);
}

// Drops the bar's focus and offers it back to the scene it came from. The remembered scene is
// cleared as soon as it is read, so it is used once. If the scene is gone, or is no longer among
// the foreground application scenes of this display, only the drop takes effect.
void KSCorvidScreenController::_moveFocusOutOfStatusBar() {
    _dropFocus(kStatusBarFocusReason);
    const auto previous = _previouslyFocusedScene.lock();
    _previouslyFocusedScene.reset();
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    const auto manager = coordinator ? coordinator->sceneManagerForDisplay(_dizDisplay) : nullptr;
    if (!previous || !manager) {
        return;
    }
    const auto scenes = manager->externalForegroundApplicationScenes();
    if (std::find(scenes->begin(), scenes->end(), previous) != scenes->end()) {
        // The application takes the focus back where it had it.
        previous->sendActions({std::make_shared<WKUIFocusMovementAction>(0)});
    }
}

// Called when a scene's focus wants to leave it. From the status bar the focus goes back to the
// remembered scene; from another scene it goes to the bar. A movement that is not allowed changes
// nothing.
void KSCorvidScreenController::handleFocusMovementActionFromScene(std::uint64_t heading,
                                                                  const std::shared_ptr<WKScene>& scene) {
    const auto statusBarScene = _statusBarWindow ? _statusBarWindow->scene() : nullptr;
    // Scenes are matched by identifier and not by pointer. A null scene, or a bar without a scene,
    // counts as coming from elsewhere.
    const bool fromStatusBar = scene && statusBarScene && scene->identifier() == statusBarScene->identifier();
    if (!_isFocusMovementAllowed(heading, fromStatusBar)) {
        return;
    }
    if (fromStatusBar) {
        _moveFocusOutOfStatusBar();
    } else {
        // Remembered weakly, so that the way back out of the bar is known without keeping the
        // scene alive.
        _previouslyFocusedScene = scene;
        _takeFocus(kStatusBarFocusPriority, kStatusBarFocusReason, _statusBarWindow, kClientIdentifier, ::getpid());
    }
    _requestFocusUpdate();
}

// The in-call style is withheld in one case: the effective display is a remote alert that
// impersonates the phone application. With anything else on top, or nothing, it is allowed.
bool KSCorvidScreenController::_allowInCallOverrideStyle() const {
    const auto adapter = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(_effectiveTopDisplay);
    const auto impersonated = adapter ? adapter->_impersonatesApplicationWithBundleID() : std::nullopt;
    return !(impersonated && *impersonated == KSApplicationController::kMobilePhoneBundleIdentifier);
}

// Needs a maps application that is known and that the policy allows on the car screen, and it must
// not be the effective display already.
bool KSCorvidScreenController::_allowNavigationOverrideStyle() const {
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    const auto maps = registry ? registry->applicationWithBundleIdentifier(kMapsBundleIdentifier) : nullptr;
    const auto policy = maps ? _configuration->policyForApp(*maps) : nullptr;
    return policy && policy->canDisplayOnCarScreen() && maps != _effectiveTopDisplay;
}

// A call wins over navigation, and navigation over the requested style. Overrides of 0x41 hold the
// call bit and one navigation bit and give the in-call style. If the phone's own alert is on top,
// the same value gives the navigation style where that is allowed, or else the requested one.
std::int64_t KSCorvidScreenController::statusBarStyleForRequestedStyleOverrides(std::int64_t requestedStyle,
                                                                               std::uint64_t overrides) const {
    if ((overrides & kInCallOverride) && _allowInCallOverrideStyle()) {
        return kCarStatusBarStyleInCall;
    }
    if ((overrides & kNavigationOverrides) && _allowNavigationOverrideStyle()) {
        return kCarStatusBarStyleNavigation;
    }
    return requestedStyle;
}

// Only the home and diagnostics buttons look at the action. Phone and maps open on whatever action
// arrives, and unlisted buttons do nothing.
void KSCorvidScreenController::statusBarDidTriggerButtonTypeWithAction(std::int64_t buttonType,
                                                                      std::int64_t action) {
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    switch (buttonType) {
    case 0: // home
        if (action == 0 || action == 1) {
            _handleMenuEventAndTakeScreen(true);
        } else if (action == 2) {
            const auto assistant = KSShellServices::current().assistant().assistantController();
            double interval = 0;
            // The assistant is asked first and activated only if it wants the event, with the same
            // event and source in both calls. The interval is filled in but not used here.
            if (assistant->pluginWantsActivationEventEventSourceInterval(kCarVeskaButtonEvent, kHomeButtonSource,
                                                                         &interval)) {
                assistant->activatePluginForEventEventSourceContext(kCarVeskaButtonEvent, kHomeButtonSource, {});
            } else {
                KSLogCommon().info("Not handling Corvid Veska button because the assistantController didn't want it");
            }
        }
        break;
    case 1: // diagnostics
        if (action == 0) {
            _collectRoadlinkDiagnostics();
        } else if (action == 2) {
            if (const auto& host = KSShellServices::current().hardware().hardwareButtonsHost(); host && host->screenshotManager()) {
                host->screenshotManager()->saveScreenshots();
            }
        }
        break;
    case 2: // phone
        // A missing registry gives null, which _openApplicationForButton ignores; the same holds
        // for maps below.
        _openApplicationForButton(registry ? registry->mobilePhone() : nullptr);
        break;
    case 3: // maps
        _openApplicationForButton(registry ? registry->applicationWithBundleIdentifier(kMapsBundleIdentifier)
                                           : nullptr);
        break;
    default:
        break;
    }
}

// Takes screenshots, shows the first alert, collects the diagnostics on a background queue and
// then shows the closing alert. Without a screenshot manager it returns before any of this, so no
// alert appears either.
void KSCorvidScreenController::_collectRoadlinkDiagnostics() {
    const auto& host = KSShellServices::current().hardware().hardwareButtonsHost();
    if (!host || !host->screenshotManager()) {
        return;
    }
    // Copied so that the callback can tell the displays apart without holding this controller.
    const auto carDisplay = _dizDisplay;
    host->screenshotManager()->saveScreenshotsWithCompletion(
        [carDisplay](const KSScreenshotManager::Screenshots& screenshots) {
            std::shared_ptr<TKImage> mainScreenshot;
            std::shared_ptr<TKImage> carScreenshot;
            // The car's display is matched by pointer, and the main one by its type. An image
            // whose display is not in the result stays null, and the collection goes ahead without
            // it.
            for (const auto& [display, image] : screenshots) {
                if (display == carDisplay) {
                    carScreenshot = image;
                } else if (display && display->type() == WKSDisplayType::Main) {
                    mainScreenshot = image;
                }
            }
            KSShellServices::current().alerts().alertItemsController()->activateAlertItem(
                std::make_shared<KSCorvidInitiateLoggingAlertItem>());
            DispatchQueue::global(QualityOfService::Utility)->async([mainScreenshot, carScreenshot] {
                RLDiagnostics::collectDiagnosticsWithScreenshots(mainScreenshot, carScreenshot);
                // The collection ran on the utility queue, so the closing alert is handed back to
                // the main queue.
                DispatchQueue::main()->async([] {
                    KSShellServices::current().alerts().alertItemsController()->activateAlertItem(
                        std::make_shared<KSCorvidCompleteLoggingAlertItem>());
                });
            });
        });
}

void KSCorvidScreenController::_openApplicationForButton(const std::shared_ptr<KSApplication>& application) {
    if (!application) {
        return;
    }
    if (const auto alert = _alertManager ? _alertManager->activeAlert() : nullptr) {
        // The alert is not deactivated here; it is only marked as asked to go, ahead of the
        // launch.
        alert->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertDismissalRequested);
    }
    KSWorkspaceLaunch({.bundleIdentifier = application->bundleIdentifier(), .source = KSLaunchSource::CorvidScreen});
}

// The value is stored even without a layout element, because the menu handling reads it while
// locked out. The element is active exactly while the screen is not available here.
void KSCorvidScreenController::_screenAvailabilityChanged(bool available) {
    _externalDeviceScreenAvailable = available;
    if (!_oemScreenLayoutElement) {
        return;
    }
    if (available) {
        _oemScreenLayoutElement->deactivate();
    } else {
        _oemScreenLayoutElement->activate();
    }
}

// Moves to the main queue and does nothing there if the controller has gone by then. The screen is
// taken before the URL is looked at, so a blank or refused URL still brings this interface to the
// front.
void KSCorvidScreenController::carDeviceShowUIForURL(const std::shared_ptr<RLCarDevice>&, const std::string& url) {
    const std::weak_ptr<KSCorvidScreenController> weakSelf = sharedFromThis<KSCorvidScreenController>();
    DispatchQueue::main()->async([weakSelf, url] {
        const auto controller = weakSelf.lock();
        if (!controller) {
            return;
        }
        WKLogWorkspace().info("[KSCorvidScreenController] NorrixUIRequestedForApplicationURL: corvidScreen: taking");
        if (controller->_externalDevice) {
            controller->_externalDevice->takeScreenForClientReason(kClientIdentifier, "Norrix UI requested");
        }
        if (url.empty()) {
            KSLogCommon().error("Norrix Roadlink UI requested with a blank URL=<%p:%{public}@ %{public}@>",
                                controller.get(), controller->className(), url);
            return;
        }
        // Handled before the check below, so these addresses need no application that opens them
        // publicly; _launchNowPlaying picks one itself.
        if (url.starts_with("nowplaying:")) {
            _launchNowPlaying();
            return;
        }
        // The car names the URL: only what any application may open is opened.
        if (!KSWorkspaceApplicationIdentifierForURL(url, nullptr, true, nullptr)) {
            KSLogCommon().error("Norrix Roadlink UI requested for a URL no application opens publicly: %{public}@",
                                url);
            return;
        }
        KSWorkspaceOpenURL(url, KSLaunchSource::CorvidScreen, false, nullptr);
    });
}

// Action 0 prepares the assistant, 1 is the voice button going down and 2 is it coming up; other
// values are only logged. Down and up name the same source, so the assistant can pair them. The
// block captures just the number and does not depend on this controller.
void KSCorvidScreenController::carDeviceAssistantRequest(const std::shared_ptr<RLCarDevice>&, std::int64_t action) {
    DispatchQueue::main()->async([action] {
        KSLogCommon().info("VeskaRequestedAction: %d", static_cast<int>(action));
        const auto assistant = KSShellServices::current().assistant().assistantController();
        switch (action) {
        case 0:
            assistant->handleVeskaPreheatCommand();
            break;
        case 1:
            assistant->handleVeskaButtonDownEventFromSourceActivationEvent(kCarVoiceButtonSource, kCarVoiceButtonEvent);
            break;
        case 2:
            assistant->handleVeskaButtonUpEventFromSource(kCarVoiceButtonSource);
            break;
        default:
            break;
        }
    });
}

// The workspace is asked to deactivate the alert here, and false tells the manager not to do it as
// well.
std::optional<bool>
KSCorvidScreenController::alertManagerShouldDeactivateDismissedAlert(const std::shared_ptr<KSAlertManager>&,
                                                                     const std::shared_ptr<KSAlert>& alert) {
    KSWorkspaceDeactivateCorvidAlert(alert, sharedFromThis<KSCorvidScreenController>());
    return false;
}

std::shared_ptr<KSAlertWindow>
KSCorvidScreenController::alertManagerNewAlertWindowForScene(const std::shared_ptr<KSAlertManager>&,
                                                             const std::shared_ptr<WKScene>& scene) {
    const auto window = KSCorvidAlertWindow::withScreenRootViewControllerLayoutStrategyDebugNameScene(
        _screen, std::make_shared<KSAlertWindowViewController>(_screen),
        KSCarWindowLayoutStrategy::strategyWithConfigurationLayout(_configuration, KSCarWindowLayout::Alert),
        "KSCorvidAlertWindow", scene);
    window->setCorvidWindowDelegate(sharedFromThis<KSCorvidScreenController>());
    return window;
}

// One borrow serves all the alerts: a token already held means an earlier alert borrowed the
// screen, and a second borrow would overwrite it. Without a device there is nothing to borrow.
void KSCorvidScreenController::alertManagerWillActivateAlertOverAlerts(const Manager&, const Alert&,
                                                                       const Alerts&) {
    if (_alertBorrowScreenToken || !_externalDevice) {
        return;
    }
    _alertBorrowScreenToken = _externalDevice->borrowScreenForClientReason(kClientIdentifier, "full screen alert");
    WKLogWorkspace().info("[KSCorvidScreenController] willActivateAlert: corvidScreen: borrow: %p - %{public}@",
                          _alertBorrowScreenToken.get(), _alertBorrowScreenToken->reason());
}

// Gives the screen back only when no alert is active any more. If B came up over A, the end of B
// leaves A active and the borrow stays; the end of A releases it.
void KSCorvidScreenController::alertManagerDidDeactivateAlertTop(const Manager& manager, const Alert&, bool) {
    if (!_alertBorrowScreenToken || (manager && manager->activeAlert())) {
        return;
    }
    // Given back after this call returns.
    auto token = std::exchange(_alertBorrowScreenToken, nullptr);
    DispatchQueue::main()->async([token]() mutable {
        WKLogWorkspace().info(
            "[KSCorvidScreenController] didDeactivateAlert: corvidScreen: borrow release: %p - %{public}@",
            token.get(), token->reason());
        token = nullptr;
    });
}

// Ends the hosting held under the "LaunchSuspend" requester once the last alert is gone. It stays
// in place if there is no front application, if alerts remain, or if the front application is not
// fully activated.
void KSCorvidScreenController::alertManagerWillTearDownAlertWindow(const Manager& manager,
                                                                   const std::shared_ptr<KSAlertWindow>&) {
    const auto front = KSWorkspaceFrontmostApplication();
    if (!front || (manager && !manager->allAlerts().empty()) ||
        front->lifecycle().activationState() != KSApplicationActivationState::Activated) {
        return;
    }
    if (const auto scene = carSceneForApplication(front)) {
        scene->hostManager()->disableHostingForRequester(kLaunchSuspendRequester);
    }
}

// An alert can become the effective display before its window exists, and the focus was then taken
// with a null window. This takes it again under the same reason and priority, now with the real
// window. If no alert is on top, the new window gets no focus.
void KSCorvidScreenController::alertManagerDidCreateAlertWindow(const Manager&,
                                                                const std::shared_ptr<KSAlertWindow>& window) {
    if (asAlert(_effectiveTopDisplay)) {
        _takeFocus(kCarAlertFocusPriority, kTopDisplayFocusReason, window, kClientIdentifier, ::getpid());
    }
}
