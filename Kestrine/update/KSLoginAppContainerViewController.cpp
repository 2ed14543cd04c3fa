/*
 * Runs the login application's scene as a lock-screen alert and lays the device-lost plug-in, the
 * thermal warning and the charging view over it. Activation launches the application through the
 * scene hoster; success puts its content into the container view, while a failed launch or a later
 * deactivation leads to a delayed relaunch. Each overlay has a controller field that doubles as
 * its "is shown" state, and hides the content under its own requester name. Removal that follows a
 * fade checks that field again, since it may have changed meanwhile. Delegates and observers are
 * connected by _setUpIfNeeded, not by the constructors.
 */
#include "update/KSLoginAppContainerViewController.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightFactor.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSShellServices.h"
#include "controlcenter/KSControlCenterController.h"
#include "homescreen/KSUIController.h"
#include "legacylock/KSLockOverlayView.h"
#include "legacylock/KSLockScreenBatteryChargingView.h"
#include "legacylock/KSLockScreenPlugin.h"
#include "legacylock/KSLockScreenTemperatureWarningViewController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "statusbar/KSAppStatusBarSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "update/KSLoginAppContainerOverlayWrapperView.h"
#include "update/KSLoginAppContainerPluginWrapperViewController.h"
#include "update/KSLoginAppContainerView.h"
#include "update/KSLoginAppSceneHoster.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSApplicationActivityHost.h"
#include "workspace/KSDeviceAccessHost.h"

#include "controlcenterui/CCUIControlCenterDefaults.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "kestrineui/KSLockScreenPluginContext.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWEventQueueLock.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKWorkspaceEventQueue.h"
#include "welkin/WKWorkspaceLog.h"

#include <utility>

namespace {

constexpr std::int64_t kLockScreenVariant = 0;

// A missing backlight controller counts as a screen that is off.
bool isScreenOn() {
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    return backlight && backlight->screenIsOn();
}

} // namespace

KSLoginAppContainerViewController::KSLoginAppContainerViewController()
    : KSLoginAppContainerViewController(std::make_shared<KSLoginAppSceneHoster>(),
                                        KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {}

// Only stores its collaborators. Connecting them needs sharedFromThis, which has no owner to share
// with until construction is over, so that waits for _setUpIfNeeded. The wallpaper controller is
// held weakly and may be null.
KSLoginAppContainerViewController::KSLoginAppContainerViewController(
    std::shared_ptr<KSLoginAppSceneHosting> sceneHoster, std::shared_ptr<KSWallpaperController> wallpaperController)
    : _sceneHoster(std::move(sceneHoster)), _wallpaperController(std::move(wallpaperController)),
      _pluginManager(KSLockScreenPluginManager::create()) {
    KS_PARAMETER_ASSERT(_sceneHoster != nullptr);
}

KSLoginAppContainerViewController::~KSLoginAppContainerViewController() {
    // The raw pointer identifies the observer here, because no shared pointer to this object can
    // be obtained any more during destruction. The token below is null if the set-up never ran.
    if (const auto wallpaperController = _wallpaperController.lock()) {
        wallpaperController->removeObserverForVariant(this, kLockScreenVariant);
    }
    if (_observerToken) {
        NotificationCenter::defaultCenter()->removeObserver(_observerToken);
    }
    _relinquishStatusBarAssertion();
}

// What the designated set-up does once the container is held: it becomes the
// hoster's and the plug-in manager's delegate and observes the backlight's
// fade and the lock wallpaper.
void KSLoginAppContainerViewController::_setUpIfNeeded() {
    // loadView, activate, viewWillAppear and _setupLoginAppHosting all come through here, so
    // whichever runs first does the work and the others don't register a second time.
    if (_setUp) {
        return;
    }
    _setUp = true;
    const auto self = sharedFromThis<KSLoginAppContainerViewController>();
    _sceneHoster->setDelegate(std::static_pointer_cast<KSLoginAppSceneHosterDelegate>(self));
    _pluginManager->setDelegate(std::static_pointer_cast<KSLockScreenPluginManagerDelegate>(self));
    if (const auto wallpaperController = _wallpaperController.lock()) {
        wallpaperController->addObserverForVariant(std::static_pointer_cast<KSWallpaperObserver>(self),
                                                   kLockScreenVariant);
    }
    _observerToken = std::make_shared<Object>();
    // The notification block holds the container weakly; a strong reference would keep it alive
    // for as long as the block stays registered, and the destructor that unregisters it would not
    // run.
    const std::weak_ptr<KSLoginAppContainerViewController> weakSelf = self;
    NotificationCenter::defaultCenter()->addObserver(_observerToken, std::string(KSBacklightFadeFinishedNotification),
                                                     nullptr, [weakSelf](const Notification&) {
                                                         if (const auto container = weakSelf.lock()) {
                                                             container->handleBacklightFadeEnded();
                                                         }
                                                     });
}

void KSLoginAppContainerViewController::addLoginObserver(
    const std::shared_ptr<KSLoginAppContainerViewControllerObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    if (observer) {
        _loginObservers.add(observer);
    }
}

void KSLoginAppContainerViewController::removeLoginObserver(const KSLoginAppContainerViewControllerObserver* observer) {
    KS_ASSERT_MAIN_THREAD();
    _loginObservers.remove(observer);
}

void KSLoginAppContainerViewController::_loginAppDidFinishLaunching() {
    KS_ASSERT_MAIN_THREAD();
    const auto self = sharedFromThis<KSLoginAppContainerViewController>();
    _loginObservers.enumerate(
        [&self](KSLoginAppContainerViewControllerObserver& observer) { observer.loginAppDidFinishLaunching(self); });
}

// Made once and kept: the alert lets go of its view when it leaves the
// screen, but the scene's content and the pieces over it stay.
std::shared_ptr<KSLoginAppContainerView> KSLoginAppContainerViewController::loginContainerView() {
    KS_ASSERT_MAIN_THREAD();
    if (!_containerView) {
        const auto screen = TKScreen::mainScreen();
        _containerView = std::make_shared<KSLoginAppContainerView>(screen ? screen->bounds() : Rect{});
        // Must follow the assignment above: _updateLegibility does nothing while _containerView is
        // empty. Without a main screen the view starts with an empty frame.
        _updateLegibility();
    }
    return _containerView;
}

void KSLoginAppContainerViewController::loadView() {
    _setUpIfNeeded();
    setView(loginContainerView());
}

// Hands out the same view that loadView installs, resized but with its origin kept, so the hosted
// content and the overlays come along.
std::shared_ptr<KSAlertView> KSLoginAppContainerViewController::alertDisplayViewWithSize(const Size& size) {
    const auto view = loginContainerView();
    view->setFrame({view->frame().origin, size});
    return view;
}

bool KSLoginAppContainerViewController::allowsStackingOfAlert(const std::shared_ptr<KSAlert>&) const {
    return true;
}

bool KSLoginAppContainerViewController::canUIUnlockFromSource(KSUnlockSource) const {
    return false;
}

bool KSLoginAppContainerViewController::canBeDeactivatedForUIUnlockFromSource(KSUnlockSource) const {
    return false;
}

// Only these two sources unlock by themselves; for any other the answer is false.
bool KSLoginAppContainerViewController::shouldAutoUnlockForSource(KSUnlockSource source) const {
    return source == KSUnlockSource::Cover || source == KSUnlockSource::Tessel;
}

void KSLoginAppContainerViewController::sceneUpdatedIdleTimerMode(std::int64_t mode) {
    KS_ASSERT_MAIN_THREAD();
    if (mode == _idleTimerMode) {
        return;
    }
    // Stored before the timers are reset, so that whatever reads the mode back during the reset
    // gets the new value. An unchanged mode returns above and leaves running timers alone.
    _idleTimerMode = mode;
    const auto backlight = KSShellServices::current().backlight().backlightController();
    backlight->resetIdleTimer();
    backlight->resetLockScreenIdleTimer();
}

void KSLoginAppContainerViewController::sceneUpdatedStatusBarUserName(std::optional<std::string> name) {
    KS_ASSERT_MAIN_THREAD();
    KSShellServices::current().statusBar().statusBarStateAggregator()->setUserNameOverride(std::move(name));
}

void KSLoginAppContainerViewController::sceneUpdatedRotationMode(std::int64_t mode) {
    KS_ASSERT_MAIN_THREAD();
    // Mode 1 turns the override on and any other value turns it off. Both use the same reason, so
    // a change from 1 to 0 withdraws exactly what was set here.
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(mode == 1,
                                                                                         kRotationLockReason);
}

void KSLoginAppContainerViewController::activate() {
    _setUpIfNeeded();
    KSLockScreenViewControllerBase::activate();
    _reallyAcquireStatusBarAssertionIfNecessaryInitiallyVisible(false);
    // With this activation setting on, the launch is skipped, but the status bar assertion above
    // and the deferral of events below still apply.
    if (!boolForActivationSetting(kKSAppActivationSettingFromDeactivatingAlert)) {
        _setupLoginAppHosting();
    }
    _sceneHoster->setDeferHIDEvents(true);
}

void KSLoginAppContainerViewController::deactivate() {
    KSLockScreenViewControllerBase::deactivate();
    // Undoes what activate set: events are no longer deferred and the status bar assertion is
    // given up. The hosted scene itself is not touched here.
    _sceneHoster->setDeferHIDEvents(false);
    _relinquishStatusBarAssertion();
}

// --- The login scene

void KSLoginAppContainerViewController::_setupLoginAppHosting() {
    KS_ASSERT_MAIN_THREAD();
    _setUpIfNeeded();
    const auto application = _sceneHoster->hostedApp();
    const std::string name = application ? application->displayName() : _sceneHoster->hostedAppBundleID();
    // No workspace transition runs while the login application comes up.
    if (!_launchLock) {
        _launchLock = WKWorkspaceEventQueue::sharedInstance()->acquireLockForReason("Launch " + name);
    }
    const std::weak_ptr<KSLoginAppContainerViewController> weakSelf =
        sharedFromThis<KSLoginAppContainerViewController>();
    _sceneHoster->launchLoginAppWithCompletion([weakSelf](bool success, const std::optional<std::string>& error) {
        if (const auto self = weakSelf.lock()) {
            self->_launchFinished(success, error);
        }
    });
}

void KSLoginAppContainerViewController::_launchFinished(bool success, const std::optional<std::string>& error) {
    WKLogWorkspace().info("Login scene launch finished: %d", success ? 1 : 0);
    // Released on failure as well as on success, before any retry is scheduled, so workspace
    // transitions are not held up during the delay. The field is emptied first, which lets the
    // next attempt take a lock of its own.
    if (const auto lock = std::exchange(_launchLock, nullptr)) {
        lock->relinquish();
    }
    if (!success) {
        _relaunchAfterDelay("Failed to activate login scene, retrying; error = %@", error);
        return;
    }
    // The content goes in before the observers are told, so an observer that looks at the
    // container finds it there. If a requester is hiding the content at this moment, it arrives
    // transparent.
    loginContainerView()->setContentView(_sceneHoster->contentView());
    _loginAppDidFinishLaunching();
}

// The message pointer is captured as it is and read only after the delay, so callers must pass a
// string that lives on, such as a literal. The error is copied, with "(null)" standing for none.
void KSLoginAppContainerViewController::_relaunchAfterDelay(const char* message,
                                                            const std::optional<std::string>& error) {
    const std::weak_ptr<KSLoginAppContainerViewController> weakSelf =
        sharedFromThis<KSLoginAppContainerViewController>();
    const std::string text = error.value_or("(null)");
    DispatchQueue::main()->after(kRelaunchDelay, [weakSelf, message, text] {
        // The line is logged when the relaunch starts, not when the failure happened. A container
        // that has gone by then neither logs nor launches.
        if (const auto self = weakSelf.lock()) {
            WKLogWorkspace().error(message, text);
            self->_setupLoginAppHosting();
        }
    });
}

void KSLoginAppContainerViewController::sceneDeactivatedWithError(const std::optional<std::string>& error) {
    KS_ASSERT_MAIN_THREAD();
    // The field is tested directly because loginContainerView would create a view just to clear
    // its empty slot. Dropping the content first keeps the dead scene's view off the screen until
    // the relaunch delivers a new one.
    if (_containerView) {
        _containerView->setContentView(nullptr);
    }
    _relaunchAfterDelay("Login scene deactivated with error, relaunching it; error = %@", error);
}

// --- Appearance and rotation

void KSLoginAppContainerViewController::viewWillAppear(bool animated) {
    KSLockScreenViewControllerBase::viewWillAppear(animated);
    _setUpIfNeeded();
    _pluginManager->setEnabled(true);
    // The block status may have changed while the view was away, so it is read again here, without
    // animation.
    _showOrHideThermalTrapUIAnimated(false);
    const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    // Lost mode is likewise picked up on appearance: the manager is asked to enable its plug-in
    // again, after the plug-in manager has been switched on above.
    if (lockManager && lockManager->isInLostMode()) {
        lockManager->enableLostModePlugin();
    }
}

void KSLoginAppContainerViewController::viewWillDisappear(bool animated) {
    KSLockScreenViewControllerBase::viewWillDisappear(animated);
    _pluginManager->setEnabled(false);
}

// The scene turns with the window, over the rotation's time; the size change
// itself is the scene's own business.
void KSLoginAppContainerViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    const Size& /*size*/, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) {
    // Asking for view() could load it, so an unloaded view is treated like one without a window,
    // and the orientation falls back to portrait.
    const auto window = isViewLoaded() ? view()->window() : nullptr;
    const TKInterfaceOrientation orientation =
        window ? window->interfaceOrientation() : TKInterfaceOrientation::Portrait;
    const double duration = coordinator ? coordinator->transitionDuration() : 0;
    // The block changes the orientation in the scene's settings and returns the context that
    // carries the timing, so both travel in one update. Without a coordinator the duration is 0
    // and the turn isn't animated.
    _sceneHoster->updateSettingsWithTransitionBlockCompletion(
        [orientation, duration](WKSMutableSceneSettings& settings) {
            auto context = std::make_shared<WKSSceneTransitionContext>();
            context->setAnimationSettings(SWAnimationSettings::settingsWithDuration(duration));
            settings.setInterfaceOrientation(orientation);
            return context;
        },
        nullptr);
}

// --- The device-lost plug-in

bool KSLoginAppContainerViewController::enableLockScreenPluginWithContext(
    const std::shared_ptr<const KSLockScreenPluginContext>& context) {
    KS_ASSERT_MAIN_THREAD();
    // The order matters: the plug-in manager is asked to enable something only for a lost-mode
    // context and while no wrapper is up. The wrapper stays set until its fade-out has finished,
    // so enabling during that fade returns false.
    if (!context || context->name() != KSLockScreenPluginManager::kLostModePluginName || _pluginWrapperViewController ||
        !_pluginManager->enableLockScreenPluginWithContext(context) || !_pluginManager->activePlugin()) {
        return false;
    }
    const auto self = sharedFromThis<KSLoginAppContainerViewController>();
    const auto plugin = _pluginManager->activePlugin();
    _pluginWrapperViewController = std::make_shared<KSLoginAppContainerPluginWrapperViewController>(plugin);
    addChildViewController(_pluginWrapperViewController);
    const auto pluginView = _pluginWrapperViewController->view();
    loginContainerView()->setPluginView(pluginView);
    _pluginWrapperViewController->didMoveToParentViewController(self);
    // Has to come after setPluginView, which sets the view's alpha itself; from 0 the animation
    // below can fade it in.
    pluginView->setAlpha(0);
    const std::string name = plugin->name();
    const std::weak_ptr<KSLoginAppContainerViewController> weakSelf = self;
    TKView::animateWithDurationAnimationsCompletion(
        kPluginAnimationDuration,
        [weakSelf, pluginView, name] {
            // Bar, plug-in and content change in one block, so they cross-fade together. The
            // plug-in's name is the status bar reason, and disabling must pass the same name to
            // take it back.
            if (const auto container = weakSelf.lock()) {
                container->_showStatusBarForReason(name);
                pluginView->setAlpha(1);
                container->loginContainerView()->setContentHiddenForRequester(
                    true, KSLoginAppContainerView::kLockScreenPluginRequester);
            }
        },
        nullptr);
    return true;
}

bool KSLoginAppContainerViewController::disableLockScreenPluginWithContext(
    const std::shared_ptr<const KSLockScreenPluginContext>& context) {
    KS_ASSERT_MAIN_THREAD();
    const auto wrapper = _pluginWrapperViewController;
    // The context is matched by name, not by identity, so a freshly made one works too, as
    // pluginManagerWillUnloadPlugin relies on.
    if (!context || !wrapper || wrapper->plugin()->name() != context->name()) {
        return false;
    }
    const std::string name = context->name();
    const auto pluginView = wrapper->view();
    const std::weak_ptr<KSLoginAppContainerViewController> weakSelf =
        sharedFromThis<KSLoginAppContainerViewController>();
    TKView::animateWithDurationAnimationsCompletion(
        kPluginAnimationDuration,
        [weakSelf, pluginView, name] {
            if (const auto container = weakSelf.lock()) {
                container->_hideStatusBarForReason(name);
                pluginView->setAlpha(0);
                container->loginContainerView()->setContentHiddenForRequester(
                    false, KSLoginAppContainerView::kLockScreenPluginRequester);
            }
        },
        [weakSelf, wrapper, context](bool) {
            const auto container = weakSelf.lock();
            // Two disable calls during one fade both end here. The first clears the field; the
            // second then finds null instead of its wrapper and stops, so the removal runs once.
            if (!container || container->_pluginWrapperViewController != wrapper) {
                return;
            }
            // The wrapper goes before the manager is told. If the manager announces the unloading
            // from within that call, pluginManagerWillUnloadPlugin finds no wrapper and starts no
            // second fade.
            container->_removePluginWrapper();
            container->_pluginManager->disableLockScreenPluginWithContext(context);
        });
    // True means that the fade-out has begun; the plug-in is removed and disabled only in the
    // completion.
    return true;
}

void KSLoginAppContainerViewController::_removePluginWrapper() {
    // Needs a wrapper to be set. The field is emptied first, so code called during the removal
    // already sees no plug-in, while the local pointer keeps the controller alive to the end.
    const auto wrapper = std::exchange(_pluginWrapperViewController, nullptr);
    wrapper->willMoveToParentViewController(nullptr);
    loginContainerView()->setPluginView(nullptr);
    wrapper->removeFromParentViewController();
}

void KSLoginAppContainerViewController::pluginManagerWillUnloadPlugin(KSLockScreenPluginManager& /*manager*/,
                                                                      const std::shared_ptr<KSLockScreenPlugin>& plugin) {
    // Compared by identity, so the unloading of some other plug-in leaves the one on screen alone.
    if (plugin && _pluginWrapperViewController && _pluginWrapperViewController->plugin() == plugin) {
        disableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName(plugin->name()));
    }
}

// --- The thermal warning

void KSLoginAppContainerViewController::noteDeviceBlockedStatusUpdated() {
    // With the screen off there is nobody to see a fade, so the duration becomes 0.
    _showOrHideThermalTrapUIAnimated(isScreenOn());
}

void KSLoginAppContainerViewController::_showOrHideThermalTrapUIAnimated(bool animated) {
    const double duration = animated ? kThermalWarningAnimationDuration : 0;
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    // Any missing link in this chain, host or lock-out controller, counts as not blocked.
    const bool blocked = host && host->lockOutController() && host->lockOutController()->isThermallyBlocked();
    const auto containerView = loginContainerView();
    const std::weak_ptr<KSLoginAppContainerViewController> weakSelf =
        sharedFromThis<KSLoginAppContainerViewController>();
    if (blocked) {
        // Status updates can repeat, and a warning that already has its controller is not built a
        // second time.
        if (_thermalWarningViewController) {
            return;
        }
        _thermalWarningViewController = std::make_shared<KSLockScreenTemperatureWarningViewController>();
        const auto wrapper =
            KSLoginAppContainerOverlayWrapperView::make(containerView->bounds(), _thermalWarningViewController->overlayView());
        addChildViewController(_thermalWarningViewController);
        containerView->setThermalWarningView(wrapper);
        _thermalWarningViewController->didMoveToParentViewController(sharedFromThis<TKViewController>());
        // Starting point of the fade-in. The content is hidden in the same block, so one fades out
        // as the other comes in.
        wrapper->setAlpha(0);
        TKView::animateWithDurationAnimationsCompletion(
            duration,
            [wrapper, containerView] {
                wrapper->setAlpha(1);
                containerView->setContentHiddenForRequester(true, KSLoginAppContainerView::kThermalTrapRequester);
            },
            nullptr);
        return;
    }
    if (!_thermalWarningViewController) {
        return;
    }
    // Captured so that the completion can tell whether the warning it faded is still the current
    // one. The field keeps its value during the fade.
    const auto controller = _thermalWarningViewController;
    const auto warningView = containerView->thermalWarningView();
    TKView::animateWithDurationAnimationsCompletion(
        duration,
        [warningView, containerView] {
            if (warningView) {
                warningView->setAlpha(0);
            }
            containerView->setContentHiddenForRequester(false, KSLoginAppContainerView::kThermalTrapRequester);
        },
        [weakSelf, controller](bool) {
            const auto container = weakSelf.lock();
            // If two unblocked updates arrive during one fade, the first completion clears the
            // field and the second stops here instead of removing the controller twice.
            if (!container || container->_thermalWarningViewController != controller) {
                return;
            }
            controller->willMoveToParentViewController(nullptr);
            // Emptying the slot also gives a plug-in view beneath its alpha of 1 back.
            container->loginContainerView()->setThermalWarningView(nullptr);
            controller->removeFromParentViewController();
            container->_thermalWarningViewController = nullptr;
        });
}

// --- The charging view

void KSLoginAppContainerViewController::startLockScreenFadeInAnimationForSource(KSUnlockSource source) {
    // A charging source brings up the charging view before the fade-in is prepared, so it is in
    // place when the screen lights. If one is already up, it is kept.
    if ((source == KSUnlockSource::ChargingAccessory ||
         source == KSUnlockSource::ExternalChargingAccessory) &&
        !_batteryChargingViewController) {
        _updateBatteryChargingViewAnimated(false);
    }
    const auto fade = KSShellServices::current().lock().screenFadeAnimationController();
    // Preparation is skipped when the screen is already on or a fade-in is under way, so a running
    // fade isn't started over.
    if (!isScreenOn() && !fade->isFadeInAnimationInProgress()) {
        fade->prepareToFadeInForSourceTimeAlphaDateAlphaStatusBarAlphaDelegateExistingDateViewCompletion(
            KSBacklightChangeSourceForUnlockSource(source), 0, 0, 0, nullptr, nullptr, nullptr);
    }
}

void KSLoginAppContainerViewController::_updateBatteryChargingViewAnimated(bool animated) {
    const auto uiController = KSShellServices::current().homeScreen().uiControllerIfExists();
    if (!uiController || !uiController->isConnectedToExternalChargingSource()) {
        // Without a controller there is nothing to take down, so an unplugged device costs no
        // animation here.
        if (_batteryChargingViewController) {
            _cleanupBatteryChargingViewWithAnimationDuration(0);
        }
        return;
    }
    const auto containerView = loginContainerView();
    if (!_batteryChargingViewController) {
        _batteryChargingViewController = std::make_shared<KSLockScreenBatteryChargingViewController>(true);
        _batteryChargingViewController->setDelegate(
            std::static_pointer_cast<KSLockScreenBatteryChargingViewControllerDelegate>(
                sharedFromThis<KSLoginAppContainerViewController>()));
        addChildViewController(_batteryChargingViewController);
        containerView->setBatteryChargingView(_batteryChargingViewController->chargingView());
        _batteryChargingViewController->didMoveToParentViewController(sharedFromThis<TKViewController>());
    }
    // Reached for a new controller and an existing one alike, so a repeated call refreshes the
    // charge level and plays the appearance again from alpha 0.
    _batteryChargingViewController->showChargeLevelWithBatteryVisible(true);
    const auto chargingView = _batteryChargingViewController->chargingView();
    chargingView->setAlpha(0);
    const double duration = animated ? kChargingAnimationDuration : 0;
    TKView::animateWithDurationAnimationsCompletion(
        duration,
        [containerView] {
            containerView->setContentHiddenForRequester(true, KSLoginAppContainerView::kChargingViewRequester);
        },
        [chargingView, duration](bool) {
            TKView::animateWithDurationAnimationsCompletion(duration, [chargingView] { chargingView->setAlpha(1); },
                                                            nullptr);
        });
}

void KSLoginAppContainerViewController::_cleanupBatteryChargingViewWithAnimationDuration(double duration) {
    const auto containerView = loginContainerView();
    // Emptying the field first guards against re-entry: if the dismissal calls
    // chargingViewControllerFadedOutContent, the nested cleanup finds no controller and only shows
    // the content. The delegate is cut off last.
    if (const auto controller = std::exchange(_batteryChargingViewController, nullptr)) {
        controller->prepareForDismissalWithAnimation(false);
        controller->willMoveToParentViewController(nullptr);
        containerView->setBatteryChargingView(nullptr);
        controller->removeFromParentViewController();
        controller->setDelegate({});
    }
    // Runs even without a controller. Withdrawing a requester that isn't in the set has no effect,
    // so the extra call is harmless.
    TKView::animateWithDurationAnimationsCompletion(
        duration,
        [containerView] {
            containerView->setContentHiddenForRequester(false, KSLoginAppContainerView::kChargingViewRequester);
        },
        nullptr);
}

void KSLoginAppContainerViewController::chargingViewControllerFadedOutContent(
    KSLockScreenBatteryChargingViewController& /*controller*/) {
    _cleanupBatteryChargingViewWithAnimationDuration(kChargingAnimationDuration);
}

void KSLoginAppContainerViewController::handleBacklightFadeEnded() {
    // The notification reports the end of a fade without its direction, so the screen state is
    // checked. Only a darkened screen takes the charging view down, at once and unseen.
    if (!isScreenOn() && _batteryChargingViewController) {
        _cleanupBatteryChargingViewWithAnimationDuration(0);
    }
}

// --- Legibility

void KSLoginAppContainerViewController::wallpaperLegibilitySettingsDidChangeForVariant(
    const std::shared_ptr<const TKLegibilitySettings>& /*settings*/, std::int64_t variant) {
    // Both wallpaper callbacks ignore other variants and read the settings afresh through
    // _updateLegibility, so the settings passed in here are not used.
    if (variant == kLockScreenVariant) {
        _updateLegibility();
    }
}

void KSLoginAppContainerViewController::wallpaperDidChangeForVariant(std::int64_t variant) {
    if (variant == kLockScreenVariant) {
        _updateLegibility();
    }
}

void KSLoginAppContainerViewController::_updateLegibility() {
    const auto wallpaperController = _wallpaperController.lock();
    // The field is used instead of loginContainerView, so a wallpaper change before the view
    // exists doesn't create it. Nothing is lost, since the view fetches the settings when it is
    // made.
    if (_containerView && wallpaperController) {
        _containerView->setLegibilitySettings(wallpaperController->legibilitySettingsForVariant(kLockScreenVariant));
    }
}

// --- Buttons and gestures

bool KSLoginAppContainerViewController::handleMenuButtonDoubleTap() {
    const auto& host = KSShellServices::current().workspace().applicationActivityHost();
    const auto intercept = host ? host->menuButtonInterceptApp() : nullptr;
    const auto hosted = _sceneHoster->hostedApp();
    // The presses are forwarded only if the application that intercepts the button is the hosted
    // one and is running. In every other case nothing is sent and false is returned.
    if (!intercept || intercept != hosted || !intercept->isRunning()) {
        return false;
    }
    KSLogCommon().info("intercepting menu button event and forwarding to %{public}@", intercept->bundleIdentifier());
    // One double tap becomes two single presses, so the application receives both.
    for (int press = 0; press < 2; ++press) {
        KSSendMenuButtonToApplication(intercept->bundleIdentifier(), intercept->pid());
    }
    // An interception not marked as lasting is used up by this double tap and cleared; a lasting
    // one stays for the next.
    if (!host->menuButtonInterceptAppEnabledForever()) {
        host->setMenuButtonInterceptAppForever(nullptr, false);
    }
    return true;
}

bool KSLoginAppContainerViewController::suppressesControlCenter() const {
    return !CCUIControlCenterDefaults::standardDefaults()->shouldAlwaysBeEnabled();
}

bool KSLoginAppContainerViewController::isSystemGesturePermittedForPresentingController(const Object* controller) const {
    if (suppressesControlCenter()) {
        return false;
    }
    const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists();
    // The null check comes first because a null argument would otherwise equal a missing control
    // center and be permitted.
    return controlCenter && controller == controlCenter.get();
}

std::string KSLoginAppContainerViewController::displayLayoutElementIdentifier() const {
    return std::string(KSSDisplayLayoutElementLoginIdentifier);
}

void KSLoginAppContainerViewController::_reallyAcquireStatusBarAssertionIfNecessaryInitiallyVisible(bool visible) {
    // An assertion already held is kept and the argument has no effect on it, so callers that need
    // a certain visibility set the alpha afterwards. The constructor takes the opposite sense,
    // hidden, hence the negation.
    if (!_statusBarAssertion) {
        _statusBarAssertion = std::make_shared<KSAppStatusBarSettingsAssertion>(!visible, kStatusBarAssertionLevel,
                                                                                kStatusBarAssertionReason);
    }
}

void KSLoginAppContainerViewController::_relinquishStatusBarAssertion() {
    if (_statusBarAssertion) {
        _statusBarAssertion->invalidate();
        _statusBarAssertion = nullptr;
    }
}

// Needs an assertion to be held; both callers acquire one just before.
void KSLoginAppContainerViewController::_setStatusBarAlpha(double alpha) {
    _statusBarAssertion->modifySettingsWithBlock(
        [alpha](KSMutableAppStatusBarSettings& settings) { settings.setAlpha(alpha); });
}

void KSLoginAppContainerViewController::_showStatusBarForReason(const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    // A reason counts once however often it is given, so a single hide takes it back.
    if (!_statusBarReasons.insert(reason).second) {
        return;
    }
    _reallyAcquireStatusBarAssertionIfNecessaryInitiallyVisible(true);
    _setStatusBarAlpha(1);
}

void KSLoginAppContainerViewController::_hideStatusBarForReason(const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    // The bar goes only with the last reason. With A and B in the set, hiding for A leaves B and
    // returns here; hiding for B empties the set and the alpha becomes 0. An unknown reason
    // changes nothing.
    if (_statusBarReasons.erase(reason) == 0 || !_statusBarReasons.empty()) {
        return;
    }
    _reallyAcquireStatusBarAssertionIfNecessaryInitiallyVisible(false);
    _setStatusBarAlpha(0);
}
