/*
 * Runs the older lock screen: it assembles the lock view and its child controllers, keeps a
 * priority-ordered stack of overlays above it, hands passcode entries to the lock manager and
 * decides what each unlock needs. The first loadView does the one-time setup; viewWillAppear and
 * viewDidDisappear switch the running parts on and off, and displayDidDisappear takes the view
 * apart while the controller stays ready for another. Notifications arrive through weakly held
 * handlers and lead to evaluate or add-or-remove methods that compare the wanted state with the
 * present one. Arriving at the passcode page starts the unlock or the return to a call, and
 * leaving it drops the actions waiting for the unlock. Parts of the view are hidden and shown
 * under requester names, so both calls of a pair must use the same name.
 */
#include "legacylock/KSLockScreenViewController.h"

#include "alerts/KSAlertItemPresenter.h"
#include "alerts/KSAlertItemsController.h"
#include "backlight/KSBacklightController.h"
#include "banners/KSBannerController.h"
#include "banners/KSBulletinSoundController.h"
#include "base/KSAnalytics.h"
#include "base/KSDefaults.h"
#include "base/KSDeviceClass.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSNotifications.h"
#include "base/KSProximity.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "cover/KSFoyerResetRestoreViewController.h"
#include "hardware/KSHardwareButtonsHost.h"
#include "hardware/KSHomeHardwareButton.h"
#include "homescreen/KSUIController.h"
#include "icons/KSIconStrings.h"
#include "legacylock/KSLockOverlayContext.h"
#include "legacylock/KSLockOverlayTransition.h"
#include "legacylock/KSLockOverlayView.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "legacylock/KSLockScreenDeviceBlockViewController.h"
#include "legacylock/KSLockScreenDeviceInformationTextViewController.h"
#include "legacylock/KSLockScreenFullscreenBulletinAlerts.h"
#include "legacylock/KSLockScreenFullscreenBulletinViewController.h"
#include "legacylock/KSLockScreenGreetelViewController.h"
#include "legacylock/KSLockScreenHintManager.h"
#include "legacylock/KSLockScreenNotificationListController.h"
#include "legacylock/KSLockScreenNotificationListView.h"
#include "legacylock/KSLockScreenNowPlayingController.h"
#include "legacylock/KSLockScreenPasscodeOverlayViewController.h"
#include "legacylock/KSLockScreenPlugin.h"
#include "legacylock/KSLockScreenResetRestoreViewController.h"
#include "legacylock/KSLockScreenScrollView.h"
#include "legacylock/KSLockScreenStatusTextViewController.h"
#include "legacylock/KSLockScreenTemperatureWarningViewController.h"
#include "legacylock/KSLockScreenTimerView.h"
#include "legacylock/KSLockScreenUserPictureViewController.h"
#include "legacylock/KSLockScreenView.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSLockScreenActionManager.h"
#include "lock/KSLockScreenActionProvider.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "lock/KSShimraWallpaperController.h"
#include "lock/KSUserAuthenticationController.h"
#include "notifications/KSNotificationCenterController.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSShimraWallpaperSettings.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "statusbar/KSMediaController.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSInCallAlertManager.h"
#include "telephony/KSTelephonyManager.h"
#include "update/KSSetupManager.h"
#include "update/KSSyncController.h"
#include "update/KSUserSessionController.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSLockScreenActionContext.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWMutableAnimationSettings.h"
#include "sillwork/SWTimingFunction.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "kestrineui/KSLockScreenLegibilitySettings.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "kestrineuiservices/KSUIChevronView.h"
#include "tidings/TDObserver.h"
#include "graphics/TKColor.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKViewAnimation.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// The sources of the actions that wait for the unlock; the lower wins.
constexpr std::uint64_t kAlertItemActionSource = 2;
constexpr std::uint64_t kBannerActionSource = 4;
constexpr std::uint64_t kNotificationCenterActionSource = 6;
constexpr std::uint64_t kBottomLeftAppActionSource = 8;
constexpr std::uint64_t kCameraActionSource = 9;
constexpr std::uint64_t kPluginActionSource = 11;
// The wallpaper observer is added, removed and filtered with this one value, so the three uses
// have to change together.
constexpr std::int64_t kLockVariant = 0;
// The hide and show calls pair up by these names. A name changed on one side only would make the
// releasing call speak for a different requester than the one that took the hold.
constexpr const char* kPluginLegibilityRequester = "KSLockScreenPlugin";
constexpr const char* kIdleTimerReason = "KSLockScreenViewControllerDidBeginScrolling";
constexpr const char* kWallpaperTransitionRequester = "WallpaperTransition";
constexpr const char* kLostModeRequester = "KSLostMode";
constexpr const char* kPasscodePageRequester = "passcodePage";
constexpr const char* kPasscodeOverlayRequester = "PasscodeOverlay";
constexpr const char* kGreetelRequester = "Greetel";
constexpr unsigned kGreetelPriority = 4;
constexpr const char* kEmptyLockScreenPresentedNotification = "com.orvane.kestrine.emptylockscreenpresented";
constexpr const char* kUnlockWithoutBulletinsCounter = "com.orvane.kestrine.lockscreen.unlockwithoutbulletins";
constexpr const char* kPasscodeUnlocksCounter = "com.orvane.fingerprint.ks.passcodeUnlocks";
constexpr const char* kPasscodeUnlockFailsCounter = "com.orvane.fingerprint.ks.passcodeUnlockFails";
// The type chooses the path in _attemptUnlockWithDelayType. A passcode attempt is turned away
// while another attempt is running and fails on an empty entry; a tessel attempt passes both
// tests.
constexpr int kAttemptTypePasscode = 1;
constexpr int kAttemptTypeTessel = 2;
constexpr std::uint64_t kBiometricEventTesselUnlock = 4;

// Shared by every instance of the class: the idle-timer hold last asked for,
// and the last scroll percentage seen.
bool gIdleTimerDisabled = false;
double gLastScrollPercentage = 0;

// The lock manager as the older lock screen's delegate.
class LockManagerDelegate final : public KSLockScreenViewControllerDelegate {
public:
    // Without a lock manager the answer is false, the same as a refused unlock, so callers need no
    // separate check for a shell that has not made one.
    bool startUIUnlockFromSourceWithOptions(KSUnlockSource source,
                                            const KSUIUnlockOptions& options) override {
        const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
        return manager && manager->startUIUnlockFromSourceWithOptions(source, options);
    }
    void attemptUnlockWithPasscodeCompletion(const std::string& passcode, AttemptCompletion completion) override {
        const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
        if (!manager) {
            // The completion still has to run with no lock manager: _handleAttemptResult is what
            // lowers _attemptingPasscodeUnlock, and a dropped completion would leave later
            // passcode entries turned away.
            if (completion)
                completion(false);
            return;
        }
        manager->attemptUnlockWithPasscodeCompletion(passcode, std::move(completion));
    }
    // Follows the passcode variant: with no lock manager the attempt counts as failed and the
    // completion runs before this returns.
    void attemptUnlockWithTesselCompletion(AttemptCompletion completion) override {
        const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
        if (!manager) {
            if (completion)
                completion(false);
            return;
        }
        manager->attemptUnlockWithTesselCompletion(std::move(completion));
    }
};

bool isTablet() { return KSDeviceIsTablet(); }

std::shared_ptr<KSLockScreenSettings> lockScreenSettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings();
}

constexpr const char* kShimraIdleTimerReason = "KSLockScreenPlayingShimraIdleTimerDisabledReason";
constexpr const char* kShimraFadedRequester = "Shimra Playing";
constexpr const char* kShimraScrollingRequester = "ShimraPlaying";

std::shared_ptr<KSShimraWallpaperSettings> shimraWallpaperSettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->shimraWallpaperSettings();
}

// The reason differs from the one _disableIdleTimer gives, so the clip and a scroll hold and
// release the idle timer under separate names.
void holdIdleTimerForShimra(bool held) {
    if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists())
        backlight->setIdleTimerDisabledForReason(held, kShimraIdleTimerReason);
}

// The texts the moving photo's clip plays under, faded out while it plays.
void fadeTextsForShimraPlaying(const std::shared_ptr<KSLockScreenView>& view, bool playing) {
    // Playing can change while no view is loaded; there is nothing to fade then.
    if (!view)
        return;
    view->slideToUnlock().setSlideToUnlockHiddenForRequester(playing, kShimraFadedRequester);
    view->hudContent().setStatusTextHiddenForRequester(playing, kShimraFadedRequester);
    view->hudContent().setDeviceInformationTextHiddenForRequester(playing, kShimraFadedRequester);
}

} // namespace

// No shared pointer owns the controller yet while the constructor runs, so the hooks capture this
// and ask for _self() only once they are called. Work that needs the shared pointer at once, such
// as setting delegates and adding observers, waits for _setUpIfNeeded.
KSLockScreenViewController::KSLockScreenViewController()
    : _shimraWallpaper(std::make_shared<KSShimraWallpaperController>(KSShimraWallpaperController::Hooks{
          .holdIdleTimer = holdIdleTimerForShimra,
          .playingDidChange =
              [this](bool playing) {
                  // Two settings act here independently of each other: one fades the texts, the
                  // other holds the page still while the clip plays. Both follow the playing flag,
                  // so the call with false undoes what the call with true did.
                  const auto settings = shimraWallpaperSettings();
                  if (settings->shimraLoopFadesOutUI()) {
                      const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
                      TKView::animateWithDurationDelayOptionsAnimationsCompletion(
                          kShimraFadeDuration, 0, TKViewAnimationOptionBeginFromCurrentState,
                          [weakSelf, playing] {
                              // The controller may be gone by the time the block runs, so it is
                              // looked up again. The date and status bar are refreshed in the same
                              // block as the texts, so that they change along with the fade.
                              if (const auto self = weakSelf.lock()) {
                                  fadeTextsForShimraPlaying(self->lockScreenViewIfLoaded(), playing);
                                  self->_updateDateTimerStatusBarAndLockSlider();
                              }
                          },
                          nullptr);
                  }
                  if (const auto view = lockScreenViewIfLoaded(); view && settings->sphelCancelsScroll())
                      view->setScrollingDisabledForRequester(playing, kShimraScrollingRequester);
              },
          .showPressRecognizer =
              [this](const std::shared_ptr<TKGestureRecognizer>& recognizer) {
                  if (const auto view = lockScreenViewIfLoaded())
                      view->setShimraGestureRecognizer(recognizer);
              },
          .pressShouldBegin =
              [this] { return !hasNotifications() && !isShowingMediaControls() && _prioritizedOverlays.empty(); },
          .pressShouldReceiveTouch =
              [this](const TKTouch& touch) {
                  // Only touches inside the gesture zone count, measured in the lock view's own
                  // coordinates. With no view loaded every touch is refused.
                  const auto view = lockScreenViewIfLoaded();
                  return view && view->shimraGestureZone().containsPoint(touch.locationInView(view));
              },
          .playbackDidFinish = nullptr,
          .playbackStateDidChange = nullptr})),
      _fullscreenBulletins(std::make_unique<KSLockScreenFullscreenBulletinAlerts>(*this)) {}

// Cuts the links that other objects hold to this controller. Several members exist only after
// _setUpIfNeeded, which runs on the first view load, so a controller whose view was never loaded
// arrives here with null pointers and each one is tested.
KSLockScreenViewController::~KSLockScreenViewController() {
    for (const auto& slideUp : {_cameraController, _bottomLeftAppController}) {
        if (slideUp)
            slideUp->setDelegate(nullptr);
    }
    // One token stands for all the notification registrations of this controller, so this single
    // call ends them together.
    if (_observerToken)
        NotificationCenter::defaultCenter()->removeObserver(_observerToken);
    if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists())
        wallpaper->removeObserverForVariant(this, kLockVariant);
    // The timer was handed to the main run loop as well, so it is stopped explicitly and not left
    // to the release of the member.
    if (_timedPasscodeHysteresisTimer)
        _timedPasscodeHysteresisTimer->invalidate();
}

void KSLockScreenViewController::presentFullscreenBulletinAlertWithItem(
    const std::shared_ptr<KSAwayBulletinListItem>& item) {
    _fullscreenBulletins->presentWithItem(item);
}

void KSLockScreenViewController::modifyFullscreenBulletinAlertWithItem(
    const std::shared_ptr<KSAwayBulletinListItem>& item) {
    _fullscreenBulletins->modifyWithItem(item);
}

void KSLockScreenViewController::dismissFullscreenBulletinAlertWithItemReason(
    const std::shared_ptr<KSAwayBulletinListItem>& item, const std::string& reason) {
    _fullscreenBulletins->dismissWithItemReason(item, reason);
}

// Needs a shared pointer that already owns the controller, so neither the constructor nor the
// destructor may call it; the destructor passes this instead.
std::shared_ptr<KSLockScreenViewController> KSLockScreenViewController::_self() {
    return sharedFromThis<KSLockScreenViewController>();
}

// The delegate is held weakly. When none was set, or the one set has gone, the shared lock manager
// delegate steps in, so callers always get an object and never null.
std::shared_ptr<KSLockScreenViewControllerDelegate> KSLockScreenViewController::delegate() const {
    if (const auto delegate = _delegate.lock())
        return delegate;
    static const auto lockManager = std::make_shared<LockManagerDelegate>();
    return lockManager;
}

// The steps of construction that hand out the controller itself: the timer
// child's delegate, the observers and the action providers.
void KSLockScreenViewController::_setUpIfNeeded() {
    if (_setUp)
        return;
    // Raised before the steps below, so that a step leading back here returns at once and the
    // observers are not registered twice.
    _setUp = true;
    const auto self = _self();
    _timerViewController = KSLockScreenTimerViewController::make();
    _timerViewController->setDelegate(self);
    // The view may be loaded for the first time while the screen is off, so the timer starts from
    // the current mode and does not wait for the next change of it.
    _timerViewController->setEnabled(!_inScreenOffMode);
    _createCameraControllerIfNecessary();
    _bottomLeftAppController = KSLockScreenSlideUpToAppController::create();
    _bottomLeftAppController->setDelegate(self);
    _hintManager = KSLockScreenHintManager::create();

    // Identifies the registrations below and the two that viewWillAppear adds. Removing by token
    // alone ends them all, while removing by token and name ends just one.
    _observerToken = std::make_shared<Object>();
    const std::weak_ptr<KSLockScreenViewController> weakSelf = self;
    const auto center = NotificationCenter::defaultCenter();
    // A change of the authentication state and a change of the passcode policy can both alter
    // whether a passcode view is wanted and of which style, so they share one handler.
    for (const char* name : {KSFUserAuthenticationStateDidChangeNotification.data(), "KSPasscodePolicyChangedNotification"}) {
        center->addObserver(_observerToken, name, nullptr, [weakSelf](const Notification&) {
            if (const auto controller = weakSelf.lock())
                controller->_passcodeStateChanged();
        });
    }
    center->addObserver(_observerToken, std::string(KSSetupGreetelCompletedNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto controller = weakSelf.lock())
                                controller->_addOrRemoveGreetelBackgroundIfNecessary();
                        });
    center->addObserver(_observerToken, std::string(KSBacklightFadeFinishedNotification), nullptr,
                        [weakSelf](const Notification&) {
                            // The handler does not rely on the notification for the direction of
                            // the fade: it asks the backlight and goes on only when the screen is
                            // off. Without this test a finished fade to a lit screen would also
                            // send the page back to the main one.
                            const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
                            const auto controller = weakSelf.lock();
                            if (controller && backlight && !backlight->screenIsOn())
                                controller->_handleDisplayTurnedOff();
                        });
    center->addObserver(_observerToken, std::string(KSBacklightWillTurnOnWhileUILockedNotification), nullptr,
                        [weakSelf](const Notification& notification) {
                            if (const auto controller = weakSelf.lock())
                                controller->_handleDisplayTurnedOnWhileUILocked(notification.userInfo());
                        });
    for (const char* name : {KSUIACStatusChangedNotification,
                             "KSUIExternalChargeAccessoryConnectedStatusChangedNotification"}) {
        center->addObserver(_observerToken, name, nullptr, [weakSelf](const Notification&) {
            if (const auto controller = weakSelf.lock())
                controller->_powerStatusChanged();
        });
    }
    center->addObserver(_observerToken, KSUIUnsupportedChargingAccessoryStatusChangedNotification, nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto controller = weakSelf.lock())
                                controller->_unsupportedChargingAccessoryStateChanged();
                        });
    for (const char* name : {"KSLockScreenTelephoneCallUINeedsUpdateNotification",
                             "KSLockScreenVidlinkCallUINeedsUpdateNotification", "KSFrontmostDisplayChangedNotification"}) {
        // A change of the frontmost display only re-evaluates whether the passcode is withheld.
        // The two call notifications may change the camera grabber as well.
        const bool callInfo = std::string_view(name) != "KSFrontmostDisplayChangedNotification";
        center->addObserver(_observerToken, name, nullptr, [weakSelf, callInfo](const Notification&) {
            const auto controller = weakSelf.lock();
            if (!controller)
                return;
            controller->_evaluateLockUIForActiveCalls();
            if (callInfo)
                controller->_addCameraGrabberIfNecessary();
        });
    }
    center->addObserver(_observerToken, "KSCallCountChangedNotification", nullptr, [weakSelf](const Notification&) {
        const auto controller = weakSelf.lock();
        if (!controller)
            return;
        const auto view = controller->lockScreenViewIfLoaded();
        // The passcode view is told about emergency calls when it is made, and it can outlive that
        // answer. The button is therefore set again whenever the number of calls changes.
        if (const auto passcode = view ? view->passcodeView() : nullptr) {
            const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
            passcode->setShowsEmergencyCallButton(telephony && telephony->emergencyCallSupported());
        }
        controller->_addCameraGrabberIfNecessary();
    });
    center->addObserver(_observerToken, kSuggestedAppChangedNotification, nullptr,
                        [weakSelf](const Notification& notification) {
                            if (const auto controller = weakSelf.lock())
                                controller->_handleSuggestedAppChanged(notification.userInfo());
                        });
    if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists())
        wallpaper->addObserverForVariant(self, kLockVariant);
    // Comes last on purpose: if the manager is first made here, the slide-up controllers already
    // exist and are registered with it. Made earlier, it would skip the null ones until the next
    // activation.
    lockScreenActionManager();
}

// Makes the manager on first use, because registering the controller needs _self(). The controller
// itself takes source 1, ahead of the alert items at 2 and far ahead of the plug-ins at 11, so its
// own waiting action wins over theirs.
KSLockScreenActionManager& KSLockScreenViewController::lockScreenActionManager() {
    if (!_lockScreenActionManager) {
        _lockScreenActionManager = std::make_unique<KSLockScreenActionManager>();
        _lockScreenActionManager->registerLockScreenActionProviderForSource(_self(), 1);
        // Called for its effect alone: the next line reads the member directly and relies on the
        // accessor having filled it.
        pluginManager();
        _lockScreenActionManager->registerLockScreenActionProviderForSource(_pluginManager, kPluginActionSource);
        _registerSharedLockScreenActionProviders();
    }
    return *_lockScreenActionManager;
}

// The locked alert items, the banners, the notification centre and the two
// slide-up applications offer what the unlock is to do. The shell may make
// some of them after this lock screen, so every activation registers them
// again (a provider registered twice stays as it was).
void KSLockScreenViewController::_registerSharedLockScreenActionProviders() {
    // The manager must exist before this is called. Both callers see to that: one has just made
    // it, and activate asks for it first.
    auto& actions = *_lockScreenActionManager;
    const auto alertItems = KSShellServices::current().alerts().alertItemsControllerIfExists();
    // The presenter is registered only if it also implements the provider interface; a null
    // controller, a null presenter and a failed cast all end in a skipped registration.
    if (const auto presenter = std::dynamic_pointer_cast<KSLockScreenActionProvider>(
            alertItems ? alertItems->lockScreenModalAlertItemPresenter() : nullptr))
        actions.registerLockScreenActionProviderForSource(presenter, kAlertItemActionSource);
    if (const auto banners = KSShellServices::current().banners().bannerControllerIfExists())
        actions.registerLockScreenActionProviderForSource(banners, kBannerActionSource);
    if (const auto notificationCenter = KSShellServices::current().notifications().notificationCenterControllerIfExists())
        actions.registerLockScreenActionProviderForSource(notificationCenter, kNotificationCenterActionSource);
    if (_bottomLeftAppController)
        actions.registerLockScreenActionProviderForSource(_bottomLeftAppController, kBottomLeftAppActionSource);
    if (_cameraController)
        actions.registerLockScreenActionProviderForSource(_cameraController, kCameraActionSource);
}

std::shared_ptr<KSLockScreenActionContext> KSLockScreenViewController::currentLockScreenActionContext() const {
    // A const query, so it does not create the manager. Until there is one, the only possible
    // source is the context set on this controller.
    return _lockScreenActionManager ? _lockScreenActionManager->currentLockScreenActionContext()
                                    : _customLockScreenActionContext();
}

// Prefers the authentication controller of the device access host and falls back to the shared
// one. With neither, the device counts as not authenticated, so the passcode is still asked for.
bool KSLockScreenViewController::_isAuthenticated() const {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const auto auth = host && host->authenticationController() ? host->authenticationController()
                                                             : KSUserAuthenticationController::sharedInstanceIfExists();
    return auth && auth->isAuthenticated();
}

// A missing host or lock-out controller means not blocked, the opposite default from
// _isAuthenticated.
bool KSLockScreenViewController::_isBlocked() const {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const auto lockOut = host ? host->lockOutController() : nullptr;
    return lockOut && lockOut->isBlocked();
}

// --- View

std::shared_ptr<KSLockScreenView> KSLockScreenViewController::lockScreenViewIfLoaded() const {
    // Both conditions matter: the base class can let go of its view while _lockScreenView still
    // holds it for _releaseLockScreenView. In that interval callers get null and leave the view
    // alone.
    return isViewLoaded() ? _lockScreenView : nullptr;
}

std::shared_ptr<KSLockScreenForeground> KSLockScreenViewController::lockScreenForegroundIfLoaded() const {
    return lockScreenViewIfLoaded();
}

std::shared_ptr<KSLockScreenView> KSLockScreenViewController::_lockScreenViewCreatingIfNecessary() {
    // Asking for the view loads it when needed, and loadView fills the member returned on the next
    // line.
    view();
    return _lockScreenView;
}

void KSLockScreenViewController::loadView() {
    // Has to come first: the steps below use the timer controller and the slide-up controllers
    // that it makes.
    _setUpIfNeeded();
    _lockScreenView = KSLockScreenView::withFrame(Rect{});
    _lockScreenView->setDelegate(_self());
    // The view is installed before any part is added, because the helpers below reach it through
    // lockScreenViewIfLoaded and return without doing anything while no view is loaded.
    setDisplay(_lockScreenView);
    setView(_lockScreenView);
    if (!_inScreenOffMode)
        _lockScreenView->slideToUnlock().startAnimating();
    _shimraWallpaper->prepareForLockedMode();
    // Settles first whether a call withholds the passcode, as the next step reads that flag. When
    // the flag changes here the passcode view is updated at once; the next line covers the case
    // where it did not change.
    _evaluateLockUIForActiveCalls();
    _addRemoveOrChangePasscodeViewIfNecessary();
    _addTimerViewIfNecessary();
    _addDateView();
    _addStatusTextView();
    _addNotificationView();
    _createCameraControllerIfNecessary();
    _addCameraGrabberIfNecessary();
    _addDeviceInformationTextView();
    // With the screen off the bottom-left grabber is left out. setInScreenOffModeForAutoUnlock
    // adds it when the screen comes on.
    if (!_inScreenOffMode)
        _addBottomLeftGrabberIfNecessaryForAutoUnlock(false);
    _addUserPictureOverlayIfNecessary();
    _addOrRemoveGreetelBackgroundIfNecessary();
    updateLegibility();
    if (const auto passcode = _lockScreenView->passcodeView())
        passcode->setScreenOn(!_inScreenOffMode);
}

std::shared_ptr<KSAlertView> KSLockScreenViewController::alertDisplayViewWithSize(const Size& size) {
    const auto view = _lockScreenViewCreatingIfNecessary();
    // Only the size is replaced; the origin the view already had is kept.
    Rect frame = view->frame();
    frame.size = size;
    view->setFrame(frame);
    return view;
}

void KSLockScreenViewController::_addDateView() {
    // The date controller outlives a released view, so it is made once and its view is handed to
    // each new lock view.
    if (!_dateViewController) {
        _dateViewController = KSLockScreenDateViewController::withController();
        _dateViewController->setLegibilitySettings(legibilitySettings());
    }
    // A controller that is already a child here must not be added a second time, though its view
    // still has to reach the current lock view.
    if (_dateViewController->parentViewController().get() != this)
        addChildViewController(_dateViewController);
    _lockScreenView->hudContent().setDateView(_dateViewController->dateView());
    _dateViewController->didMoveToParentViewController(_self());
    _updateDateTimerStatusBarAndLockSlider();
}

void KSLockScreenViewController::_addStatusTextView() {
    if (!_statusTextViewController)
        _statusTextViewController = std::make_shared<KSLockScreenStatusTextViewController>();
    addChildViewController(_statusTextViewController);
    _lockScreenView->hudContent().setStatusTextView(_statusTextViewController->view());
    _statusTextViewController->didMoveToParentViewController(_self());
}

void KSLockScreenViewController::_addDeviceInformationTextView() {
    if (!_deviceInformationTextViewController) {
        _deviceInformationTextViewController = std::make_shared<KSLockScreenDeviceInformationTextViewController>();
        // prepareToEnterLostMode can only tell a controller that exists. One made while lost mode
        // is already on has to ask for itself.
        const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
        _deviceInformationTextViewController->setInLostMode(manager && manager->isInLostMode());
    }
    addChildViewController(_deviceInformationTextViewController);
    _lockScreenView->hudContent().setDeviceInformationTextView(_deviceInformationTextViewController->view());
    _deviceInformationTextViewController->didMoveToParentViewController(_self());
}

// Takes a child out in the order containment asks for: announce the move, take its view out of the
// lock view, then drop it from the parent. The clearView step is skipped when no lock view is
// loaded, but the child still leaves.
void KSLockScreenViewController::_removeChildViewController(const std::shared_ptr<TKViewController>& child,
                                                            const std::function<void(KSLockScreenView&)>& clearView) {
    // Calling this twice, or for a child that was never added, changes nothing.
    if (!child || child->parentViewController().get() != this)
        return;
    child->willMoveToParentViewController(nullptr);
    if (const auto view = lockScreenViewIfLoaded())
        clearView(*view);
    child->removeFromParentViewController();
}

void KSLockScreenViewController::_removeDeviceInformationTextView() {
    _removeChildViewController(_deviceInformationTextViewController, [](KSLockScreenView& view) {
        view.hudContent().setDeviceInformationTextView(nullptr);
    });
}

// The settings made here are undone one by one in noteExitingLostMode, under the same requester
// name. Anything added to one of the two methods belongs in the other as well.
void KSLockScreenViewController::prepareToEnterLostMode() {
    if (const auto view = lockScreenViewIfLoaded())
        view->setNotificationsHiddenForRequester(true, kLostModeRequester);
    _setHintManagerEnabledIfPossible(false);
    _shimraWallpaper->setGestureDisabledForRequester(true, kLostModeRequester);
    if (_deviceInformationTextViewController)
        _deviceInformationTextViewController->setInLostMode(true);
}

void KSLockScreenViewController::noteExitingLostMode() {
    if (const auto view = lockScreenViewIfLoaded())
        view->setNotificationsHiddenForRequester(false, kLostModeRequester);
    _setHintManagerEnabledIfPossible(true);
    _shimraWallpaper->setGestureDisabledForRequester(false, kLostModeRequester);
    if (_deviceInformationTextViewController)
        _deviceInformationTextViewController->setInLostMode(false);
}

// Full height is granted only in lost mode; without the text controller the answer is false.
bool KSLockScreenViewController::deviceInformationTextViewCanUseFullHeight() {
    return _deviceInformationTextViewController && _deviceInformationTextViewController->isInLostMode();
}

void KSLockScreenViewController::_addTimerViewIfNecessary() {
    // A timer that was already running when the view was made sends no new start, so its start is
    // replayed to place its view.
    if (_timerViewController && _timerViewController->isTimerActive())
        timerControllerDidStartTimer(*_timerViewController);
}

void KSLockScreenViewController::timerControllerDidStartTimer(KSLockScreenTimerViewController&) {
    if (const auto view = lockScreenViewIfLoaded()) {
        // The timer can start while its controller is already a child, for instance when a second
        // timer replaces the first, so the parent is checked before adding.
        if (_timerViewController->parentViewController().get() != this)
            addChildViewController(_timerViewController);
        view->hudContent().setTimerView(_timerViewController->timerView());
        _timerViewController->didMoveToParentViewController(_self());
    }
    _updateDateTimerStatusBarAndLockSlider();
}

void KSLockScreenViewController::timerControllerDidStopTimer(KSLockScreenTimerViewController&) {
    _removeTimerView();
    _updateDateTimerStatusBarAndLockSlider();
}

void KSLockScreenViewController::_removeTimerView() {
    _removeChildViewController(_timerViewController,
                               [](KSLockScreenView& view) { view.hudContent().setTimerView(nullptr); });
}

void KSLockScreenViewController::_releaseLockScreenView() {
    // The alert lets go of its view when it disappears, before its display
    // does: the view is still this controller's to take apart.
    const auto view = _lockScreenView;
    // Makes a repeated call do nothing: prepareForExternalUIUnlock releases the view early, and
    // displayDidDisappear may then call this again.
    if (!view)
        return;
    // The parts are taken down while _lockScreenView is still set, since the helpers look the view
    // up through that member. Clearing it any earlier would make them skip their work on the view.
    _removeActivePluginView();
    _fullscreenBulletins->dismissAnimatedReason(false, "releasing lock screen");
    _removeUserPictureOverlay();
    // Empties the overlay stack, but the greetel members keep their objects. They are dropped just
    // below, because _addOrRemoveGreetelBackgroundIfNecessary returns early while a controller is
    // set and would never build one for the next view.
    _removeAllOverlays();
    // Made again by the next view, when setup mode still holds.
    if (_greetelController)
        _removeGreetelBackground();
    // On a blocked device whose active alert is this controller, the exit call only scrolls back
    // and keeps the dialer. The second call destroys it in that case too, and returns at once if
    // it is already gone.
    exitEmergencyDialerAnimated(false);
    _destroyEmergencyDialerAnimated(false);
    _setHintManagerEnabledIfPossibleRemovingLockScreenView(false, true);
    view->setDelegate(nullptr);
    _removeChildViewController(_dateViewController,
                               [](KSLockScreenView& view) { view.hudContent().setDateView(nullptr); });
    _removeChildViewController(_statusTextViewController,
                               [](KSLockScreenView& view) { view.hudContent().setStatusTextView(nullptr); });
    _removeTimerView();
    _removeNotificationView();
    if (_chargingViewController)
        _cleanupBatteryChargingViewWithAnimationDuration(0);
    _setNowPlayingControllerEnabled(false);
    _removeDeviceInformationTextView();
    // An authentication given for a notification action lasts no longer than the view it was given
    // on; the next view asks again.
    _hasAuthenticatedForNotificationAction = false;
    for (const auto& slideUp : {_cameraController, _bottomLeftAppController}) {
        if (slideUp)
            slideUp->setLockScreenViewForce(nullptr, true);
    }
    view->setShimraGestureRecognizer(nullptr);
    view->removeFromSuperview();
    _shimraWallpaper->prepareForUnlockedMode();
    // The local pointer still holds the view from here to the end of the method, so it is not
    // destroyed between these lines.
    _lockScreenView = nullptr;
    // updateLegibility passes this request on only when it changes. A new view starts without it,
    // so a flag left at true would keep the request from ever reaching that view.
    _requestsWhiteSlideToUnlockDisplay = false;
    setDisplay(nullptr);
    setView(nullptr);
}

void KSLockScreenViewController::viewWillAppear(bool animated) {
    KSLockScreenViewControllerBase::viewWillAppear(animated);
    const auto view = lockScreenViewIfLoaded();
    if (!view)
        return;
    // Calls may have begun or ended while the lock screen was away, so the passcode decision is
    // taken afresh before anything shows.
    _evaluateLockUIForActiveCalls();
    const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
    // These two observers live only from appearing to disappearing, unlike the ones from
    // _setUpIfNeeded, which last as long as the controller.
    NotificationCenter::defaultCenter()->addObserver(_observerToken,
                                                     std::string(KSNotificationCenterControllerDidPresentNotification),
                                                     nullptr, [weakSelf](const Notification&) {
                                                         if (const auto controller = weakSelf.lock())
                                                             controller->_notificationCenterDidPresent();
                                                     });
    NotificationCenter::defaultCenter()->addObserver(_observerToken,
                                                     std::string(KSNotificationCenterControllerWillPresentNotification),
                                                     nullptr, [weakSelf](const Notification&) {
                                                         if (const auto controller = weakSelf.lock())
                                                             controller->_notificationCenterWillPresent();
                                                     });
    view->_noteAppearing();
    _updateTopAndBottomGrabbersForPolicy();
    // The delegate is set before the manager is enabled, so that anything enabling sets off
    // already finds it in place. viewDidDisappear goes the other way round.
    pluginManager().setDelegate(_self());
    pluginManager().setEnabled(true);
    _setNowPlayingControllerEnabled(true);
    _updateDateTimerStatusBarAndLockSlider();
    // The layout is settled before the jump, so that the main page is scrolled to with its final
    // sizes.
    view->layoutIfNeeded();
    view->scrollToPageAnimated(KSLockScreenView::kMainPage, false);
    const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    // Lost mode may have begun before this view existed, when prepareToEnterLostMode had no view
    // to hide the notifications in, so the hiding is repeated here.
    if (lockManager && lockManager->isInLostMode()) {
        lockManager->enableLostModePlugin();
        view->setNotificationsHiddenForRequester(true, kLostModeRequester);
    }
    // The first call deals with the plain block, the second with the thermal one. At most one of
    // them is wanted at a time; the other clears away its own leftovers.
    _addOrRemoveBlockingOverlayIfNecessary(false, false);
    _addOrRemoveBlockingOverlayIfNecessary(true, false);
    _addOrRemoveResetRestoreViewIfNecessary(false);
    // Lifts the hold taken when an unlocking drag ends, in case the wallpaper transition that
    // should have released it has not finished.
    view->setScrollViewInteractionDisabledForRequester(false, kWallpaperTransitionRequester);
    if (!_inScreenOffMode)
        view->slideToUnlock().startAnimating();
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
    // The press controller gets its wallpaper view before the recognizer is shown; with no
    // wallpaper controller it is given null, which also clears a view from an earlier appearance.
    _shimraWallpaper->setWallpaperView(wallpaper ? wallpaper->shimraWallpaperView() : nullptr);
    _shimraWallpaper->showPressRecognizer();
}

void KSLockScreenViewController::viewDidAppear(bool animated) {
    KSLockScreenViewControllerBase::viewDidAppear(animated);
    // The overlay shown appears with the lock screen, also when its view
    // joined the lock screen's before the window showed (and so followed
    // the hidden window out).
    const auto top = _topOverlay();
    if (const auto overlay = top ? top->viewController() : nullptr;
        overlay && overlay->appearState() == TKViewControllerAppearState::Disappeared) {
        overlay->beginAppearanceTransitionAnimated(true, animated);
        overlay->endAppearanceTransition();
    }
    _setHintManagerEnabledIfPossible(true);
}

void KSLockScreenViewController::viewWillDisappear(bool animated) {
    KSLockScreenViewControllerBase::viewWillDisappear(animated);
    // Removes by name as well as by token, so that the registrations from _setUpIfNeeded stay in
    // force.
    NotificationCenter::defaultCenter()->removeObserver(_observerToken.get(),
                                                        KSNotificationCenterControllerDidPresentNotification, nullptr);
    NotificationCenter::defaultCenter()->removeObserver(_observerToken.get(),
                                                        KSNotificationCenterControllerWillPresentNotification, nullptr);
    if (const auto view = lockScreenViewIfLoaded())
        view->slideToUnlock().stopAnimating();
    _setStatusBarUserInteractionEnabledForTopGrabber(true);
    _setHintManagerEnabledIfPossible(false);
}

void KSLockScreenViewController::viewDidDisappear(bool animated) {
    KSLockScreenViewControllerBase::viewDidDisappear(animated);
    // The idle-timer hold is shared by all instances, so one left over from an unfinished scroll
    // must be released here and not carried past the lock screen.
    _disableIdleTimer(false);
    if (_pluginManager) {
        // The plug-ins hear of the unlock only if the interface really is unlocked, since the lock
        // screen can also disappear for other reasons. The event goes out before they are
        // disabled, while the manager still answers that it is enabled.
        const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists();
        if (lockManager && !lockManager->isUILocked() && _pluginManager->isEnabled())
            _pluginManager->handleEvent(KSLockScreenPlugin::kEventUnlocked);
        _pluginManager->setEnabled(false);
        _pluginManager->setDelegate(nullptr);
    }
    // The overlays leave the stack without animation, as the screen has already gone.
    // viewWillAppear evaluates the blocking and restore states again and rebuilds what still
    // applies.
    _removeBlockingOverlay(false, false);
    _removeBlockingOverlay(true, false);
    _removeRestoreView(false);
    _removeModalBannerOverlay(false);
    _clearAlphaStatusBarAssertion();
}

void KSLockScreenViewController::displayDidDisappear() {
    KSLockScreenViewControllerBase::displayDidDisappear();
    _releaseLockScreenView();
}

bool KSLockScreenViewController::forcesPortraitOrientation() const { return !isTablet(); }

namespace {

void setWallpaperOrientationSource(KSWallpaperOrientationSource source, TKInterfaceOrientation orientation,
                                   bool crossfade) {
    KSShellServices::current()
        .wallpaper().wallpaperController()
        ->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(
            source, static_cast<std::int64_t>(orientation), crossfade);
}

} // namespace

void KSLockScreenViewController::activate() {
    KSLockScreenViewControllerBase::activate();
    lockScreenActionManager();
    // Looks for providers that the shell has made since the last activation. The line above
    // guarantees the manager that this method dereferences.
    _registerSharedLockScreenActionProviders();
    for (const auto& slideUp : {_cameraController, _bottomLeftAppController}) {
        if (slideUp)
            slideUp->activate();
    }
    // A phone's lock screen stays in portrait, so the wallpaper is pinned to match it whatever the
    // orientation beneath. Deactivation gives it back to the orientation of the windows.
    if (forcesPortraitOrientation())
        setWallpaperOrientationSource(KSWallpaperOrientationSource::LockScreen, TKInterfaceOrientation::Portrait, false);
}

void KSLockScreenViewController::deactivate() {
    KSLockScreenViewControllerBase::deactivate();
    for (const auto& slideUp : {_cameraController, _bottomLeftAppController}) {
        if (slideUp)
            slideUp->deactivate();
    }
    const auto& host = KSShellServices::current().base().windowHost();
    // With no window host there is no orientation to return to, and the wallpaper keeps its
    // present source. No crossfade is asked for here, in contrast to the animated way to the
    // applications below.
    if (forcesPortraitOrientation() && host)
        setWallpaperOrientationSource(KSWallpaperOrientationSource::Default, host->activeInterfaceOrientation(),
                                      false);
}

void KSLockScreenViewController::willBeginDeactivationForTransitionToAppsAnimated(bool animated) {
    KSLockScreenViewControllerBase::willBeginDeactivationForTransitionToAppsAnimated(animated);
    const auto& host = KSShellServices::current().workspace().interfaceOrientationHost();
    // Runs at the start of the transition, while this alert is still up, so it asks for the
    // orientation that leaves alerts out; counting them would give the lock screen's own portrait.
    // The wallpaper crosses over through black.
    if (forcesPortraitOrientation() && host)
        setWallpaperOrientationSource(KSWallpaperOrientationSource::Default,
                                      host->activeInterfaceOrientationWithoutConsideringAlerts(), true);
}

bool KSLockScreenViewController::shouldAutorotate() const {
    return forcesPortraitOrientation() ? false : KSLockScreenViewControllerBase::shouldAutorotate();
}

TKInterfaceOrientation KSLockScreenViewController::preferredInterfaceOrientationForPresentation() const {
    return forcesPortraitOrientation() ? TKInterfaceOrientation::Portrait
                                        : KSLockScreenViewControllerBase::preferredInterfaceOrientationForPresentation();
}

TKInterfaceOrientationMask KSLockScreenViewController::supportedInterfaceOrientations() const {
    return forcesPortraitOrientation() ? TKInterfaceOrientationMaskPortrait
                                        : KSLockScreenViewControllerBase::supportedInterfaceOrientations();
}

// --- Legibility

void KSLockScreenViewController::updateLegibility() {
    const auto view = lockScreenViewIfLoaded();
    if (!view)
        return;
    const auto settings = legibilitySettings();
    view->setLegibilitySettings(settings);
    // A plug-in's own settings may switch the vibrant look off, and over its
    // white background the slide-to-unlock text takes its dark look; both go
    // with the settings that asked for them.
    constexpr double kWhiteBackgroundLuminance = 0.9;
    // Only settings of the lock screen's own type carry these two wishes. For any other type the
    // cast gives null, and both fall back to false, which clears what earlier settings asked for.
    const auto lockSettings = std::dynamic_pointer_cast<const KSLockScreenLegibilitySettings>(settings);
    const auto hint = lockSettings ? lockSettings->backgroundColorHint() : nullptr;
    view->setLegibilitySettingsOverrideVibrancy(lockSettings && lockSettings->vibrancyDisabled());
    // The comparison is strict: a hint whose white value is 0.95 asks for the white-background
    // display, one of exactly 0.9 does not, and neither does a missing hint.
    const bool white = hint && hint->white() > kWhiteBackgroundLuminance;
    if (white != _requestsWhiteSlideToUnlockDisplay) {
        _requestsWhiteSlideToUnlockDisplay = white;
        view->slideToUnlock().setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(
            white, kPluginLegibilityRequester);
    }
}

void KSLockScreenViewController::wallpaperDidChangeForVariant(std::int64_t variant) {
    // Changes to the other wallpaper variant do not show behind the lock screen, so they cause no
    // update.
    if (variant == kLockVariant)
        updateLegibility();
}

void KSLockScreenViewController::wallpaperLegibilitySettingsDidChangeForVariant(
    const std::shared_ptr<const TKLegibilitySettings>&, std::int64_t variant) {
    if (variant == kLockVariant)
        updateLegibility();
}

// --- Unlock rules

bool KSLockScreenViewController::shouldAutoUnlockForSource(KSUnlockSource source) const {
    return source == KSUnlockSource::Cover || source == KSUnlockSource::Tessel;
}

// Runs the tests in order of precedence: the call, the authentication, the waiting action, then
// the caller's option. For example, a locked device with no call, no waiting action and
// bypassPasscode left false comes through to the last line and needs the passcode.
bool KSLockScreenViewController::requiresPasscodeInputForUIUnlockFromSourceWithOptions(
    KSUnlockSource source, const KSUIUnlockOptions& options) const {
    const auto context = currentLockScreenActionContext();
    // A withheld passcode normally means none is asked for. A waiting action from the notification
    // centre or the passcode page is the exception: it falls through to the ordinary tests, as it
    // would otherwise run without authentication.
    if (_isHidingPasscodeWhileInCall) {
        // Back to the call without the passcode, unless the lock screen or the
        // notification centre unlocks for an action.
        const bool forAction =
            (source == KSUnlockSource::NotificationCenter || source == KSUnlockSource::Passcode) && context &&
            !_isAuthenticated();
        if (!forAction)
            return false;
    }
    if (_isAuthenticated())
        return false;
    // The action may declare that it can run without the passcode; a missing context gives no such
    // leave.
    if (context && context->canBypassPinLock())
        return false;
    return !options.bypassPasscode;
}

bool KSLockScreenViewController::canBeDeactivatedForUIUnlockFromSource(KSUnlockSource source) const {
    const auto context = currentLockScreenActionContext();
    // Without a waiting action the lock screen always goes away. With one that wants to keep it, a
    // Cover unlock still dismisses it, since shouldAutoUnlockForSource accepts that source,
    // whereas a Tessel unlock gives way to the action.
    const bool deactivate = context ? context->deactivateAwayController() : true;
    const bool answer =
        deactivate || (shouldAutoUnlockForSource(source) && (source != KSUnlockSource::Tessel || !context));
    // Keeping the lock screen means that the action is run right here, over it. The query thus has
    // an effect: each call that answers false with an action waiting runs that action again.
    if (!answer && context && context->action()) {
        const auto action = context->action();
        action();
    }
    return answer;
}

// The passcode view gives up the keyboard before the base class starts the unlock.
void KSLockScreenViewController::prepareForUIUnlock() {
    const auto view = lockScreenViewIfLoaded();
    if (const auto passcode = view ? view->passcodeView() : nullptr)
        passcode->resignFirstResponder();
    KSLockScreenViewControllerBase::prepareForUIUnlock();
}

void KSLockScreenViewController::prepareForExternalUIUnlock() {
    const auto view = lockScreenViewIfLoaded();
    if (const auto passcode = view ? view->passcodeView() : nullptr)
        passcode->resignFirstResponder();
    // An unlock led from outside does not wait for the display to disappear: the view is taken
    // apart now, and the later release finds nothing left to do.
    _releaseLockScreenView();
}

void KSLockScreenViewController::finishUIUnlockFromSource(KSUnlockSource source) {
    // On a blocked device the unlock action is not run, though the bookkeeping below still takes
    // place.
    if (!_isBlocked()) {
        if (_lockScreenActionManager) {
            _lockScreenActionManager->runUnlockAction();
        } else {
            KSLockScreenViewControllerBase::finishUIUnlockFromSource(source);
        }
    }
    // Items are removed first and the missed ones asked about afterwards, so the answer describes
    // the list as the unlock leaves it.
    if (_notificationController)
        _notificationController->removeItemsForUnlock();
    const bool missedUnread = _notificationController && _notificationController->hasMissedUnreadNotifications();
    // The first part is false only for Cover, the one source that unlocks by itself without being
    // Tessel. So bulletins are marked as read for every other source, provided no unread
    // notification was missed.
    if ((source == KSUnlockSource::Tessel || !shouldAutoUnlockForSource(source)) && !missedUnread)
        NotificationCenter::defaultCenter()->post(KSMarkLockedBulletinsAsReadNotification);
    KSShellServices::current().base().analytics()->addValueForScalarKey(1, kUnlockWithoutBulletinsCounter);
    if (const auto view = lockScreenViewIfLoaded())
        view->noteWillDisappear();
    // Records whether the unlock came without the user's passcode page or slide, which holds for
    // both Cover and Tessel.
    _wasAutoUnlocked = shouldAutoUnlockForSource(source);
}

void KSLockScreenViewController::prepareForTesselUnlockWithCompletion(Completion completion) {
    // Off the passcode page there is no entry to fill in, so the fingerprint either unlocks at
    // once or leads back to the call.
    if (!isPasscodeLockVisible()) {
        const bool slideUpPasscode = (_cameraController && _cameraController->isShowingPasscodeView()) ||
                                     (_bottomLeftAppController && _bottomLeftAppController->isShowingPasscodeView());
        // A slide-up application showing its own passcode view takes the fingerprint for itself,
        // even while the passcode is withheld for a call; that case completes directly as well.
        if (!_isHidingPasscodeWhileInCall || slideUpPasscode) {
            if (completion)
                completion();
            return;
        }
        // The fingerprint goes back to the call once the home button is up.
        const auto& host = KSShellServices::current().hardware().hardwareButtonsHost();
        const auto reactivate = [] {
            KSShellServices::current()
                .telephony().inCallAlertManager()
                ->reactivateAlertFromLockScreenWithUIUnlockDisableAnimatedTransition(true, false);
        };
        if (const auto button = host ? host->homeHardwareButton() : nullptr)
            button->performAfterMenuButtonUpIsHandledUsingBlock(reactivate);
        else
            reactivate();
        return;
    }
    // Raised for the length of the delay, so that _passcodeStateChanged leaves the passcode page
    // in place when the authentication state changes under it.
    _attemptingPasscodeUnlock = true;
    const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
    DispatchQueue::main()->after(kAttemptDelay, [weakSelf, completion = std::move(completion)] {
        // The completion runs even if the controller has gone meanwhile. It runs before the flag
        // is lowered, so state changes it causes at once are still ignored by
        // _passcodeStateChanged.
        if (completion)
            completion();
        if (const auto self = weakSelf.lock())
            self->_attemptingPasscodeUnlock = false;
    });
}

void KSLockScreenViewController::handleBiometricEvent(std::uint64_t event) {
    // This one event is answered by revoking the authentication again; the rest pass without
    // effect.
    if (event != kBiometricEventTesselUnlock)
        return;
    KSLogCommon().info("relocking immediately because the old lock screen no longer supports tessel");
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const auto auth = host ? host->authenticationController() : nullptr;
    if (!auth) {
        KSLogCommon().error("Can't relock immediately because _userAuthController is nil");
        return;
    }
    auth->revokeAuthenticationIfNecessaryForPublicReason("BioUnlock in Old LockScreen");
}

void KSLockScreenViewController::shakeSlideToUnlockTextWithCustomText(const std::string& text) {
    const auto view = lockScreenViewIfLoaded();
    // The text sits on the main page, so on any other page neither the shake nor the notification
    // is wanted.
    if (!view || view->currentPage() != KSLockScreenView::kMainPage)
        return;
    NotificationCenter::defaultCenter()->post("KSBiometricEventTimestampNotificationTryAgain");
    view->slideToUnlock().shakeSlideToUnlockTextWithCustomText(text);
}

// --- Passcode page

bool KSLockScreenViewController::isPasscodeLockVisible() const {
    const auto view = lockScreenViewIfLoaded();
    const auto passcode = view ? view->passcodeView() : nullptr;
    // The passcode view also has to be in a window: the page alone can be current while the lock
    // screen is not on display.
    return passcode && passcode->window() && view->currentPage() == KSLockScreenView::kPasscodePage;
}

void KSLockScreenViewController::setPasscodeLockVisibleAnimatedCompletion(bool visible, bool animated,
                                                                          Completion completion) {
    const auto view = lockScreenViewIfLoaded();
    // A blocked device refuses to show the passcode page but can still leave it. In either early
    // return the completion runs at once, so callers may rely on it.
    if ((visible && _isBlocked()) || !view) {
        if (completion)
            completion();
        return;
    }
    view->scrollToPageAnimatedCompletion(visible ? KSLockScreenView::kPasscodePage : KSLockScreenView::kMainPage,
                                         animated, std::move(completion));
}

// Brings the passcode view in line with the present state. canAdd false means none may be added;
// canRemove false leaves a superfluous one in place, which lets _passcodeStateChanged add a view
// without taking one away.
void KSLockScreenViewController::_addRemoveOrChangePasscodeViewIfNecessaryCanAddCanRemove(bool canAdd,
                                                                                          bool canRemove) {
    const auto view = lockScreenViewIfLoaded();
    if (!view)
        return;
    const auto current = view->passcodeView();
    if (_isAuthenticated() || _isHidingPasscodeWhileInCall || !canAdd) {
        if (canRemove && current) {
            current->setDelegate(nullptr);
            view->setPasscodeView(nullptr);
        }
        return;
    }
    const KSUIPasscodeStyle style = KSUICurrentPasscodeStyleForUser();
    // A view of the right style is kept, so repeated evaluations do not throw away a half-typed
    // entry.
    if (current && current->style() == style)
        return;
    // The old view may live on for a while, held by an attempt for instance, and must no longer
    // report to this controller.
    if (current)
        current->setDelegate(nullptr);
    const auto passcode = KSUIPasscodeLockViewFactory::passcodeLockViewForStyle(style);
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const auto auth = host ? host->authenticationController() : nullptr;
    // Without an authentication controller the view is told that no unlock has happened since the
    // start, the more cautious of the two answers.
    passcode->noteDeviceHasBeenUnlockedOnceSinceBoot(auth && auth->hasAuthenticatedAtLeastOnceSinceBoot());
    passcode->setDelegate(_self());
    passcode->setScreenOn(!_inScreenOffMode);
    view->setPasscodeView(passcode);
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    passcode->setShowsEmergencyCallButton(telephony && telephony->emergencyCallSupported());
}

void KSLockScreenViewController::_passcodeStateChanged() {
    // Once authenticated there is no passcode left to force, so the wish made during a call ends
    // here.
    if (_isAuthenticated())
        setForcesPasscodeViewDuringCall(false);
    // During an attempt the page must not change: _handleAttemptResult still has to reset the view
    // that gave the entry, and the unlock itself follows the attempt.
    if (_attemptingPasscodeUnlock)
        return;
    // Read before the evaluation below, because that can remove the passcode view, after which the
    // page would no longer count as visible and the scroll back would be missed.
    const bool passcodeVisible = isPasscodeLockVisible();
    _evaluateLockUIForActiveCalls();
    if (!_isAuthenticated()) {
        _addRemoveOrChangePasscodeViewIfNecessaryCanAddCanRemove(true, false);
    } else if (passcodeVisible) {
        _addRemoveOrChangePasscodeViewIfNecessary();
        // The passcode view has just been removed as no longer needed, so the empty page is left
        // at once, without animation.
        setPasscodeLockVisibleAnimated(false, false);
    }
}

// The turning point between the two pages. Each arrival sets up its own page and undoes what the
// other one set, so the hint manager, the photo gesture and the list's on-screen state must be
// handled in both halves.
void KSLockScreenViewController::lockScreenViewDidScrollToPage(KSLockScreenView& view, std::int64_t page) {
    const auto center = NotificationCenter::defaultCenter();
    center->post(page == KSLockScreenView::kPasscodePage ? "KSLockScreenEnterPasscodeUINotification"
                                                         : "KSLockScreenExitPasscodeUINotification");
    const auto passcode = view.passcodeView();
    if (page != KSLockScreenView::kPasscodePage) {
        if (passcode) {
            passcode->reset();
            passcode->resignFirstResponder();
        }
        // Leaving the passcode page gives up the unlock, so the waiting actions of the controller,
        // the list, the notification centre and the banners are dropped together. One left behind
        // would run at the next, unrelated unlock.
        setCustomLockScreenActionContext(nullptr);
        if (_notificationController) {
            _notificationController->setLockScreenActionContext(nullptr);
        }
        if (const auto notificationCenter = KSShellServices::current().notifications().notificationCenterControllerIfExists())
            notificationCenter->invalidateLockScreenActionContext();
        if (const auto banners = KSShellServices::current().banners().bannerControllerIfExists())
            banners->invalidateLockScreenActionContext();
        if (_notificationController)
            _notificationController->setIsOnscreen(true);
        // On a blocked device the dialer is part of the page and is reached by scrolling, so it is
        // only told that it went out of sight and is not destroyed.
        if (_isBlocked() && _emergencyCallController) {
            _adjustIdleTimerForEmergencyDialerActive(false);
            _emergencyCallController->noteViewMovedOffscreenTemporarily();
        }
        _setHintManagerEnabledIfPossible(true);
        _shimraWallpaper->setGestureDisabledForRequester(false, kPasscodePageRequester);
        _evaluateLockUIForActiveCalls();
        _addRemoveOrChangePasscodeViewIfNecessary();
        return;
    }
    // Focus is asked for only when it is not held yet, as the page can be reported again while the
    // user is typing.
    if (passcode && !passcode->isFirstResponder())
        passcode->becomeFirstResponder();
    // Arriving already authenticated means that the slide itself was the unlock, so it starts now,
    // or the call comes back with the interface unlocked if that was asked for.
    if (_isAuthenticated()) {
        if (_nextUnlockShouldReturnToCall) {
            KSShellServices::current()
                .telephony().inCallAlertManager()
                ->reactivateAlertFromLockScreenWithUIUnlockDisableAnimatedTransition(true, true);
        } else if (const auto delegate = this->delegate()) {
            delegate->startUIUnlockFromSourceWithOptions(KSUnlockSource::Passcode, {});
        }
    } else if (_isHidingPasscodeWhileInCall) {
        // The passcode is withheld for the call, so sliding returns to it without unlocking: the
        // first argument is false here and true in the authenticated case above.
        KSShellServices::current()
            .telephony().inCallAlertManager()
            ->reactivateAlertFromLockScreenWithUIUnlockDisableAnimatedTransition(false, true);
    }
    if (_notificationController)
        _notificationController->setIsOnscreen(false);
    // A blocked device has the emergency dialer on this page instead of the passcode, so sounds
    // and full-screen bulletins are left alone and only the idle timer is adjusted.
    if (!_isBlocked()) {
        if (const auto sounds = KSShellServices::current().banners().bulletinSoundControllerIfExists())
            sounds->killSounds();
        _fullscreenBulletins->dismissAnimatedReason(false, "scrolling to passcode");
    } else if (_emergencyCallController) {
        _adjustIdleTimerForEmergencyDialerActive(true);
    }
    _setHintManagerEnabledIfPossible(false);
    _shimraWallpaper->setGestureDisabledForRequester(true, kPasscodePageRequester);
    const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    if (lockManager && lockManager->isInLostMode())
        _shimraWallpaper->setGestureDisabledForRequester(true, kLostModeRequester);
}

void KSLockScreenViewController::passcodeLockViewPasscodeDidChange(KSUIPasscodeLockView& view) {
    KSLockScreenPasscodeOverlayViewController::notePasscodeEntryChanged(view);
    // The alphanumeric style gets a timed hold that each change restarts. The keypad styles switch
    // theirs on and off with the key-down and key-up calls below.
    if (view.style() == KSUIPasscodeStyleAlphanumeric)
        _beginTimedPasscodeHysteresis();
}

void KSLockScreenViewController::passcodeLockViewKeypadKeyDown(KSUIPasscodeLockView&) {
    if (const auto view = lockScreenViewIfLoaded())
        view->setEnableTemporaryPasscodeButtonHysteresis(true);
}

void KSLockScreenViewController::passcodeLockViewKeypadKeyUp(KSUIPasscodeLockView&) {
    if (const auto view = lockScreenViewIfLoaded())
        view->setEnableTemporaryPasscodeButtonHysteresis(false);
}

void KSLockScreenViewController::_beginTimedPasscodeHysteresis() {
    if (const auto view = lockScreenViewIfLoaded())
        view->setEnableTemporaryPasscodeButtonHysteresis(true);
    // Each keystroke starts the wait again. With an interval of d, keys at 0 and at d/2 end the
    // hold at 1.5 d; without this line the first timer would end it at d, in the middle of typing.
    if (_timedPasscodeHysteresisTimer)
        _timedPasscodeHysteresisTimer->invalidate();
    const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
    _timedPasscodeHysteresisTimer =
        RunLoopTimer::withTimeInterval(kTimedPasscodeHysteresisDuration, false, [weakSelf](RunLoopTimer&) {
            if (const auto self = weakSelf.lock())
                self->_endTimedPasscodeHysteresis();
        });
    RunLoop::main().addTimerForMode(_timedPasscodeHysteresisTimer, RunLoopMode::Default);
}

void KSLockScreenViewController::_endTimedPasscodeHysteresis() {
    if (_timedPasscodeHysteresisTimer) {
        // Stops a timer that is still pending, so ending the hold early does not bring a second
        // end later.
        _timedPasscodeHysteresisTimer->invalidate();
        _timedPasscodeHysteresisTimer = nullptr;
    }
    if (const auto view = lockScreenViewIfLoaded())
        view->setEnableTemporaryPasscodeButtonHysteresis(false);
}

void KSLockScreenViewController::passcodeLockViewPasscodeEntered(KSUIPasscodeLockView&) {
    _attemptUnlockWithDelayType(kAttemptTypePasscode);
}

void KSLockScreenViewController::passcodeLockViewPasscodeEnteredViaTessel(KSUIPasscodeLockView&) {
    _attemptUnlockWithDelayType(kAttemptTypeTessel);
}

void KSLockScreenViewController::passcodeLockViewCancelButtonPressed(KSUIPasscodeLockView&) {
    // Withdraws the forced passcode before scrolling back, so that a call still in progress can
    // withhold it again. The next slide then returns to the call.
    setForcesPasscodeViewDuringCall(false);
    setPasscodeLockVisibleAnimated(false, true);
}

// --- Passcode withheld during a call

bool KSLockScreenViewController::_shouldHidePasscodeForActiveCall() const {
    if (_isAuthenticated() || _forcePasscodeWhileInCall || !_nextUnlockShouldReturnToCall)
        return false;
    // A notification may be opened from the list and needs the passcode to do so, so any content
    // outweighs the call.
    if (_notificationController && _notificationController->hasAnyContent())
        return false;
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    const auto conference = KSShellServices::current().telephony().conferenceManager();
    const bool videoCall = conference && conference->activeVidlinkCallExists();
    // A video call counts by itself, even when telephony reports no call or does not exist.
    if (!(telephony && telephony->inCall()) && !videoCall)
        return false;
    // Being in a call is not enough without a counted one: with both counts at 0 and no video call
    // the passcode stays.
    return (telephony && (telephony->telephonyCallCount() > 0 || telephony->vidlinkAudioCallCount() > 0)) || videoCall;
}

void KSLockScreenViewController::_evaluateLockUIForActiveCalls() {
    const bool hide = _shouldHidePasscodeForActiveCall();
    // Acts on changes only. The method is called from many places, and this keeps the view from
    // being rebuilt and the notification from being posted without cause.
    if (hide == _isHidingPasscodeWhileInCall)
        return;
    // Set before the passcode view is updated, because that step reads the flag. The notification
    // comes last, when the flag and the view already agree.
    _isHidingPasscodeWhileInCall = hide;
    _addRemoveOrChangePasscodeViewIfNecessary();
    NotificationCenter::defaultCenter()->post(kHidingPasscodeDuringCallChangedNotification, _self());
}

void KSLockScreenViewController::setForcesPasscodeViewDuringCall(bool forces) {
    _forcePasscodeWhileInCall = forces;
    _evaluateLockUIForActiveCalls();
}

void KSLockScreenViewController::noteNextUnlockShouldReturnToCallIfPossible(bool returnToCall) {
    _nextUnlockShouldReturnToCall = returnToCall;
    _evaluateLockUIForActiveCalls();
}

void KSLockScreenViewController::passcodeLockViewEmergencyCallButtonPressed(KSUIPasscodeLockView&) {
    launchEmergencyDialer();
}

// Waits for the attempt delay, then sends the entry to the delegate, and ends in
// _handleAttemptResult whichever way it goes. The flag stays up throughout, which turns away a
// second passcode entry and keeps _passcodeStateChanged off the page.
void KSLockScreenViewController::_attemptUnlockWithDelayType(int type) {
    if (type == kAttemptTypePasscode && _attemptingPasscodeUnlock) {
        KSLogCommon().info("Exiting early because we're already attempting unlock!");
        return;
    }
    _attemptingPasscodeUnlock = true;
    const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
    DispatchQueue::main()->after(kAttemptDelay, [weakSelf, type] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        const auto view = self->lockScreenViewIfLoaded();
        // Remembers the view that gave the entry, so that the result resets that same view even if
        // the page has been given another one by then. The passcode is read here, after the delay,
        // and not at the key press.
        self->_authorizationAttemptView = view ? view->passcodeView() : nullptr;
        const auto delegate = self->delegate();
        const std::string passcode = type == kAttemptTypePasscode && self->_authorizationAttemptView
                                         ? self->_authorizationAttemptView->passcode()
                                         : std::string();
        // The lock manager takes an empty passcode for a fingerprint attempt, so
        // an empty entry never reaches it: typed on this page, it simply fails.
        if (!delegate || (type == kAttemptTypePasscode && passcode.empty())) {
            KSLogCommon().info("Refusing an unlock attempt with %@",
                               delegate ? "an empty passcode" : "no lock manager");
            // A refusal takes the ordinary failure path, so the entry is cleared and the flag
            // lowered just as after a wrong passcode.
            self->_handleAttemptResult(false);
            return;
        }
        // Holds the controller weakly, since the delegate may answer after the lock screen has
        // gone.
        const auto report = [weakSelf](bool success) {
            if (const auto controller = weakSelf.lock())
                controller->_handleAttemptResult(success);
        };
        if (type == kAttemptTypeTessel)
            delegate->attemptUnlockWithTesselCompletion(report);
        else
            delegate->attemptUnlockWithPasscodeCompletion(passcode, report);
    });
}

void KSLockScreenViewController::_handleAttemptResult(bool success) {
    // Unlocks and failures are counted only where the fingerprint is an alternative to the
    // passcode.
    if (KSUIBiometricResource::sharedInstance()->hasBiometricAuthenticationCapabilityEnabled())
        KSShellServices::current().base().analytics()->addValueForScalarKey(
            1, success ? kPasscodeUnlocksCounter : kPasscodeUnlockFailsCounter);
    if (_authorizationAttemptView) {
        if (success)
            _authorizationAttemptView->reset();
        else
            _authorizationAttemptView->resetForFailedPasscode();
    }
    _authorizationAttemptView = nullptr;
    // Every attempt has to end here. If the flag stayed up, later passcode entries would be turned
    // away and changes of the passcode state ignored.
    _attemptingPasscodeUnlock = false;
}

// --- Screen-off mode

void KSLockScreenViewController::setInScreenOffModeForAutoUnlock(bool screenOff, bool forAutoUnlock) {
    // Nothing below runs unless the mode really changes, so the animations are not restarted by a
    // repeated call.
    if (screenOff == _inScreenOffMode)
        return;
    _inScreenOffMode = screenOff;
    KSLockScreenViewControllerBase::setInScreenOffModeForAutoUnlock(screenOff, forAutoUnlock);
    if (_timerViewController)
        _timerViewController->setEnabled(!screenOff);
    if (_greetelController)
        _greetelController->setInScreenOffMode(screenOff);
    if (screenOff)
        _hasAuthenticatedForNotificationAction = false;
    if (_notificationController)
        _notificationController->setInScreenOffMode(screenOff);
    for (const auto& slideUp : {_cameraController, _bottomLeftAppController}) {
        if (slideUp)
            slideUp->setInScreenOffMode(screenOff);
    }
    const auto view = lockScreenViewIfLoaded();
    if (const auto passcode = view ? view->passcodeView() : nullptr)
        passcode->setScreenOn(!screenOff);
    // The child controllers above are kept up to date even with no view loaded. What follows
    // touches the view alone, and loadView reads the mode for itself.
    if (!view)
        return;
    if (screenOff) {
        view->slideToUnlock().stopAnimating();
        // The dialer, the notification centre and the moving text are put away without animation,
        // as nobody can see the screen any more.
        exitEmergencyDialerAnimated(false);
        if (const auto notificationCenter =
                KSShellServices::current().notifications().notificationCenterControllerIfExists()) {
            if (notificationCenter->isVisible())
                notificationCenter->dismissAnimatedCompletion(false, nullptr);
        }
        _updateGrabbersForScreenOffMode();
        if (const auto provider = KSShellServices::current().statusBar().mainStatusBarStateProviderIfExists())
            provider->enableTimeCrossfadeCrossfadeDuration(shouldShowLockStatusBarTime(), false, 0);
        return;
    }
    const auto fade = KSShellServices::current().lock().screenFadeAnimationControllerIfExists();
    // The date is brought up to the present moment as the screen comes on, but left alone while a
    // fade-in is still running.
    if (!(fade && fade->isFadeInAnimationInProgress())) {
        if (const auto date = _dateViewController ? _dateViewController->dateViewIfExists() : nullptr)
            date->setDate(Date::now());
    }
    view->slideToUnlock().startAnimating();
    _showChargingTextIfNecessary();
    _addBottomLeftGrabberIfNecessaryForAutoUnlock(forAutoUnlock);
}

// The requester's name is passed on unchanged, so the fade controller must name the same requester
// when it shows the parts again.
void KSLockScreenViewController::screenFadeAnimationControllerSetRelevantViewsHiddenForRequester(
    KSScreenFadeAnimationController&, bool hidden, const std::string& requester) {
    const auto view = lockScreenViewIfLoaded();
    if (!view)
        return;
    view->grabbers().setCameraGrabberHiddenForRequester(hidden, requester);
    view->hudContent().setStatusTextHiddenForRequester(hidden, requester);
    view->hudContent().setLogoutButtonHiddenForRequester(hidden, requester);
    view->hudContent().setDeviceInformationTextHiddenForRequester(hidden, requester);
    view->grabbers().setTopBottomGrabbersHiddenForRequester(hidden, requester);
}

// --- Scrolling, idle timer and wallpaper

bool KSLockScreenViewController::_disableIdleTimer(bool disable) {
    if (disable == gIdleTimerDisabled)
        return false;
    if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists())
        backlight->setIdleTimerDisabledForReason(disable, kIdleTimerReason);
    gIdleTimerDisabled = disable;
    return true;
}

bool KSLockScreenViewController::isMainPageVisible() const {
    const auto view = lockScreenViewIfLoaded();
    return view && view->window() && view->currentPage() == KSLockScreenView::kMainPage;
}

bool KSLockScreenViewController::isCurrentPageTransparent() const {
    const auto view = lockScreenViewIfLoaded();
    return view && view->isCurrentPageTransparent();
}

void KSLockScreenViewController::lockScreenViewDidScrollWithNewScrollPercentageTracking(double percentage,
                                                                                       bool tracking) {
    _adjustLockScreenWallpaperAlphaForPercentScrolledScrollViewTracking(percentage, tracking);
    const auto settings = lockScreenSettings();
    const double threshold = isTablet() ? settings->unlockSlideForIdleTimerDisabledPercentageSlabra()
                                        : settings->unlockSlideForIdleTimerDisabledPercentage();
    const auto view = lockScreenViewIfLoaded();
    const bool dragging = view && view->scrollView()->isDragging();
    // The hold is taken on crossing the threshold upwards under the finger. With a threshold of
    // 0.3, a step from 0.25 to 0.35 takes it and one from 0.35 to 0.4 does not; a scroll made by
    // the program never does.
    if (dragging && gLastScrollPercentage < threshold && percentage > threshold)
        _disableIdleTimer(true);
    // Recorded on each report, dragged or not, so that the next comparison starts from where the
    // page really was.
    gLastScrollPercentage = percentage;
}

void KSLockScreenViewController::_adjustLockScreenWallpaperAlphaForPercentScrolledScrollViewTracking(
    double percentage, bool tracking) {
    if (tracking) {
        const auto view = lockScreenViewIfLoaded();
        const bool passcodeNeeded = view && view->passcodeView();
        // Decided while the finger is down and kept for the glide afterwards. When the slide leads
        // to a passcode or to a blocked page the lock wallpaper remains behind it, so it must not
        // fade.
        _suppressWallpaperAlphaChangeOnScroll = _isBlocked() || (passcodeNeeded && !_isAuthenticated());
    }
    if (_suppressWallpaperAlphaChangeOnScroll)
        return;
    // Runs in a straight line from 1 at rest to the set alpha at a full slide. With a set alpha of
    // 0.4, half a slide gives 1 - 0.6 * 0.5 = 0.7 and a full one 0.4.
    if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists())
        wallpaper->setLockscreenOnlyWallpaperAlpha(1 - (1 - lockScreenSettings()->unlockSwipeWallpaperAlpha()) *
                                                           percentage);
}

void KSLockScreenViewController::lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(
    double, double velocity, double targetPercentage) {
    // Only a drag that will come to rest on the fully slid page goes on. The target is compared
    // within the float tolerance because it is a computed value and may miss 1 by a rounding
    // error.
    if (_suppressWallpaperAlphaChangeOnScroll ||
        std::fabs(targetPercentage - 1) >= std::numeric_limits<float>::epsilon())
        return;
    // From here the animation owns the wallpaper's alpha, and the scroll reports still to come
    // must not overwrite it. For the timing below, a velocity of 2 gives a first control point of
    // (0.5, 1) and one of 0.5 gives (1, 0.5); dividing only above 1 keeps the quotient below 1 and
    // rules out a zero divisor.
    _suppressWallpaperAlphaChangeOnScroll = true;
    // The wallpaper goes as fast as the finger sent the page.
    const SWTimingFunction timing = velocity > 1
                                        ? SWTimingFunction::functionWithControlPoints({1 / velocity, 1}, {1, 1})
                                        : SWTimingFunction::functionWithControlPoints({1, velocity}, {1, 1});
    const auto context = currentLockScreenActionContext();
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
    // With an action waiting, only the wallpaper's alpha is animated to 0, using the configured
    // settings with the finger's timing. Otherwise the whole transition away from the lock
    // wallpaper runs.
    if (context && wallpaper) {
        const auto settings = lockScreenSettings()->unlockWallpaperOutSettings()->SWAnimationSettings()->mutableCopy();
        settings->setTimingFunction(timing);
        SWUIAnimationFactory::animateWithFactoryActions(SWUIAnimationFactory::factoryWithSettings(settings),
                                                        [wallpaper] { wallpaper->setLockscreenOnlyWallpaperAlpha(0); });
        return;
    }
    const auto view = lockScreenViewIfLoaded();
    if (view)
        view->setScrollViewInteractionDisabledForRequester(true, kWallpaperTransitionRequester);
    // The page does not scroll again until the transition is done. The handler holds the view
    // weakly, as the unlock may release it first; a view that returns has the hold lifted in
    // viewWillAppear.
    const std::weak_ptr<KSLockScreenView> weakView = view;
    transitionWallpaperFromLockWithOptionalOutTimingFunctionAdjustWindowLevelCompletionHandler(timing, false, [weakView] {
        if (const auto shown = weakView.lock())
            shown->setScrollViewInteractionDisabledForRequester(false, kWallpaperTransitionRequester);
    });
}

void KSLockScreenViewController::lockScreenViewDidEndScrollingOnPage(KSLockScreenView& view, std::int64_t page) {
    if (_notificationController)
        _notificationController->lockScreenViewDidEndScrollingOnPage(page);
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    // The hold is released even without a backlight controller, as that test comes second. The
    // timer is started again only if this scroll had held it, so an ordinary scroll does not
    // lengthen the time to sleep.
    if (!_disableIdleTimer(false) || !backlight)
        return;
    // The passcode page gets its own time for typing and a visible plug-in its own as well; a
    // plug-in view that is hidden counts as none.
    if (page == KSLockScreenView::kPasscodePage)
        backlight->resetLockScreenIdleTimerWithDuration(kPasscodeIdleDuration);
    else if (view.pluginHost().pluginView() && !view.pluginHost().pluginViewHidden())
        backlight->resetLockScreenIdleTimerWithDuration(kPluginIdleDuration);
    else
        backlight->resetLockScreenIdleTimer();
}

// --- Overlays

std::shared_ptr<KSLockOverlayContext> KSLockScreenViewController::_topOverlay() const {
    // The stack is sorted by rising priority, so the last entry is the one on show. Everything
    // that changes the vector has to keep that order.
    return _prioritizedOverlays.empty() ? nullptr : _prioritizedOverlays.back();
}

// Adds an overlay in its place and shows it only if that place is the top. One that lands lower
// waits in the stack and appears when those above it are removed.
void KSLockScreenViewController::addOverlayTransitionIfNecessaryAnimatedCompletion(
    const std::shared_ptr<KSLockOverlayContext>& overlay, bool transition, bool animated, Completion completion) {
    if (!overlay || std::find(_prioritizedOverlays.begin(), _prioritizedOverlays.end(), overlay) !=
                        _prioritizedOverlays.end()) {
        if (completion)
            completion();
        return;
    }
    // Taken before the insertion, so that the comparison below can tell whether the new overlay
    // became the top.
    const auto oldTop = _topOverlay();
    // After every overlay of the same priority: the later one stands above.
    const auto position = std::find_if(_prioritizedOverlays.begin(), _prioritizedOverlays.end(),
                                       [&overlay](const auto& other) { return other->priority() > overlay->priority(); });
    // Given priorities 1, 3 and 5, another overlay of 3 goes in just before the 5: it stands above
    // the older 3, and the top is unchanged. Another 5 would go to the end and be shown.
    _prioritizedOverlays.insert(position, overlay);
    const auto newTop = _topOverlay();
    if (newTop != oldTop && transition) {
        _transitionOverlayAnimatedFromToCompletion(animated, oldTop, newTop, std::move(completion));
        return;
    }
    if (completion)
        completion();
}

void KSLockScreenViewController::removeOverlayTransitionIfNecessaryAnimatedCompletion(
    const std::shared_ptr<KSLockOverlayContext>& overlay, bool transition, bool animated, Completion completion) {
    // Removing the overlay on show uncovers the next one, or nothing when the stack is empty. The
    // pop comes before the transition, so that _topOverlay already names the successor.
    if (overlay && overlay == _topOverlay()) {
        _prioritizedOverlays.pop_back();
        if (transition) {
            _transitionOverlayAnimatedFromToCompletion(animated, overlay, _topOverlay(), std::move(completion));
            return;
        }
    } else if (overlay) {
        // An overlay lower in the stack, or one not in it, changes nothing on screen, so it goes
        // without a transition and the completion runs at once.
        std::erase(_prioritizedOverlays, overlay);
    }
    if (completion)
        completion();
}

void KSLockScreenViewController::removeOverlay() {
    removeOverlayTransitionIfNecessaryAnimatedCompletion(_topOverlay(), true, true, nullptr);
}

void KSLockScreenViewController::_removeAllOverlays() {
    // Works on a copy, because each removal changes the vector. Going from the lowest up,
    // priorities 1, 3 and 5 lose the 1 and the 3 silently, and only the 5 makes a transition, to
    // an empty screen.
    const auto overlays = _prioritizedOverlays;
    for (const auto& overlay : overlays)
        removeOverlayTransitionIfNecessaryAnimatedCompletion(overlay, true, false, nullptr);
}

void KSLockScreenViewController::_transitionOverlayAnimatedFromToCompletion(
    bool animated, const std::shared_ptr<KSLockOverlayContext>& from, const std::shared_ptr<KSLockOverlayContext>& to,
    Completion completion) {
    KSLockOverlayTransition transition(from, to, _self());
    // Without animation the factory is null. The completion may be null as well, so it is wrapped
    // before it is passed on.
    transition.performTransitionWithAnimationFactoryCompletion(
        animated ? SWUIAnimationFactory::factoryWithDuration(kOverlayTransitionDuration) : nullptr,
        [completion = std::move(completion)] {
            if (completion)
                completion();
        });
    // Only the overlay on show has this controller as its delegate; the one leaving is cut off
    // first, so it can no longer ask for a change of style.
    if (from && from->viewController())
        from->viewController()->setDelegate(nullptr);
    if (to && to->viewController())
        to->viewController()->setDelegate(_self());
    updateLegibility();
}

void KSLockScreenViewController::overlayWantsStyleChange(KSLockOverlayViewController& overlay, std::uint64_t) {
    const auto top = _topOverlay();
    // An overlay that is no longer on top has no say over the underlay, even if its request
    // arrives late.
    if (!top || top->viewController().get() != &overlay)
        return;
    const auto view = lockScreenViewIfLoaded();
    if (!view)
        return;
    // The name comes from the same function that the transition class offers for it, so that an
    // underlay added on one side can be removed on the other.
    const std::string name = KSLockOverlayTransition::underlayRequesterNameForContext(top);
    const auto overlayView = overlay.overlayView();
    if (overlayView && overlayView->style() != 0)
        view->addLockContentUnderlayWithRequester(name);
    else
        view->removeLockContentUnderlayWithRequester(name);
    view->setLockContentUnderlayPropertiesFactoryOverride(overlayView ? overlayView->underlayPropertiesFactory()
                                                                       : nullptr);
    updateLegibility();
}

// The dimming layer behind a modal banner: it hides what the banner would
// crowd and sits with the other full-screen overlays.
void KSLockScreenViewController::_addUserPictureOverlayIfNecessary() {
    // The picture tells users apart, so it is added only where the device supports more than one.
    if (KSShellServices::current().update().userSessionController()->isMultiUserSupported())
        _addUserPictureOverlay();
}

void KSLockScreenViewController::_addUserPictureOverlay() {
    if (!_userPictureViewController)
        _userPictureViewController = std::make_shared<KSLockScreenUserPictureViewController>();
    // Priority 1 puts the picture beneath all other overlays made here: the passcode prompt has 3,
    // the greetel 4, the info and modal banner overlays 5, the restore view 100, the plain block
    // 101 and the thermal warning 102.
    _userPictureOverlayContext = std::make_shared<KSLockOverlayContext>(_userPictureViewController, 1);
    const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
    addOverlayTransitionIfNecessaryAnimatedCompletion(_userPictureOverlayContext, true, false, [weakSelf] {
        // A list already showing keeps the picture hidden from the start.
        const auto self = weakSelf.lock();
        if (self && self->_notificationController && self->_notificationController->hasAnyContent())
            NotificationCenter::defaultCenter()->post("KSLockScreenNotificationListDidAppearNotification");
    });
}

void KSLockScreenViewController::_removeUserPictureOverlay() {
    // The member is cleared before the removal starts, so code set off by it finds no picture
    // context. A null context is accepted and simply removes nothing.
    removeOverlayTransitionIfNecessaryAnimatedCompletion(std::exchange(_userPictureOverlayContext, nullptr), true,
                                                         false, nullptr);
}

void KSLockScreenViewController::_addPasscodeOverlayWithCompletion(std::function<void(bool)> completion) {
    // A prompt still standing is removed first, so that there is never more than one in the stack.
    _removePasscodeOverlayWithCompletion(nullptr);
    _passcodeOverlayViewController = std::make_shared<KSLockScreenPasscodeOverlayViewController>();
    const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
    _passcodeOverlayViewController->setCompletionBlock(
        [weakSelf, completion = std::move(completion)](bool success) {
            const auto self = weakSelf.lock();
            if (!self)
                return;
            // The caller hears the result only after the prompt has gone, so that what it does
            // next is not covered by it.
            self->_removePasscodeOverlayWithCompletion([completion, success] {
                if (completion)
                    completion(success);
            });
        });
    _passcodeOverlayContext = std::make_shared<KSLockOverlayContext>(_passcodeOverlayViewController, 3);
    // The blocks have to be in place before the overlay is added, as adding it can start the
    // transition that uses them.
    _setOverlayBlocksForRequester(*_passcodeOverlayContext, kPasscodeOverlayRequester, true, true);
    addOverlayTransitionIfNecessaryAnimatedCompletion(_passcodeOverlayContext, true, true, nullptr);
}

void KSLockScreenViewController::_removePasscodeOverlayWithCompletion(Completion completion) {
    _passcodeOverlayViewController = nullptr;
    // With no prompt up the context is null, and the removal then just runs the completion, so
    // callers get their answer either way.
    removeOverlayTransitionIfNecessaryAnimatedCompletion(std::exchange(_passcodeOverlayContext, nullptr), true, true,
                                                         std::move(completion));
}

void KSLockScreenViewController::_unsupportedChargingAccessoryStateChanged() {
    const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists();
    if (ui && ui->isConnectedToUnsupportedChargingAccessory())
        _addInfoOverlayViewWithTitle(KSIconLocalizedString("UNSUPPORTED_CHARGING_ACCESSORY"));
    else
        _removeInfoOverlayViewAnimated(true);
}

// --- Setup

void KSLockScreenViewController::_addOrRemoveGreetelBackgroundIfNecessary() {
    const auto setup = KSShellServices::current().update().setupManager();
    const auto& access = KSShellServices::current().workspace().deviceAccessHost();
    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
    // The greetel is wanted only in setup mode, and four things outweigh that: a latched case, a
    // setup for an activation change, a finished restore from backup and lost mode.
    const bool wanted =
        setup->isInSetupMode() && !(access && access->caseIsEnabledAndLatched()) &&
        !KSShellServices::current().base().localDefaults()->setupDefaults()->inSetupModeForActivationChange() &&
        !setup->setupHasFinishedRestoringFromBackup() && !(manager && manager->isInLostMode());
    if (!wanted) {
        if (_greetelController)
            _removeGreetelBackground();
        return;
    }
    // An existing greetel is left as it is, so repeated notifications do not start it over.
    if (_greetelController)
        return;
    _greetelController = KSLockScreenGreetelViewController::withLockScreenViewController(_self());
    _greetelOverlayContext = std::make_shared<KSLockOverlayContext>(_greetelController, kGreetelPriority);
    const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
    // Builds the two blocks from one body: with active true it hides the grabbers and
    // notifications, with false it shows them again under the same name. A step added here is
    // thereby undone without further code.
    for (const bool active : {true, false}) {
        auto block = [weakSelf, active] {
            const auto self = weakSelf.lock();
            if (const auto view = self ? self->lockScreenViewIfLoaded() : nullptr) {
                view->grabbers().setTopBottomGrabbersHiddenForRequester(active, kGreetelRequester);
                view->setNotificationsHiddenForRequester(active, kGreetelRequester);
                view->slideToUnlock().setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(
                    active, kGreetelRequester);
            }
            if (const auto& orientation = KSShellServices::current().workspace().interfaceOrientationHost())
                orientation->updateNativeOrientation(std::string(active ? "Hiding" : "Showing") +
                                                     " Greetel background");
        };
        if (active)
            _greetelOverlayContext->setActivationBlock(std::move(block));
        else
            _greetelOverlayContext->setDeactivationBlock(std::move(block));
    }
    addOverlayTransitionIfNecessaryAnimatedCompletion(_greetelOverlayContext, true, false, nullptr);
}

void KSLockScreenViewController::_removeGreetelBackground() {
    // Both members are emptied before the overlay is removed, so that a new evaluation during the
    // removal finds no greetel. The cycling of texts is stopped explicitly, as the transition may
    // keep the controller a little longer.
    const auto context = std::exchange(_greetelOverlayContext, nullptr);
    if (const auto controller = std::exchange(_greetelController, nullptr))
        controller->stopCyclingLocalizedStrings();
    removeOverlayTransitionIfNecessaryAnimatedCompletion(context, true, false, nullptr);
}

void KSLockScreenViewController::_addInfoOverlayViewWithTitle(const std::string& title) {
    // The title is given at construction, so a new text means a new overlay. The old one goes
    // without animation and the new one comes with it.
    _removeInfoOverlayViewAnimated(false);
    _infoOverlayViewController = std::make_shared<KSLockScreenInfoOverlayViewController>(title);
    _infoOverlayContext = std::make_shared<KSLockOverlayContext>(_infoOverlayViewController, 5);
    _setOverlayBlocksForRequester(*_infoOverlayContext, "InfoOverlay", false, true);
    addOverlayTransitionIfNecessaryAnimatedCompletion(_infoOverlayContext, true, true, nullptr);
}

void KSLockScreenViewController::_removeInfoOverlayViewAnimated(bool animated) {
    _infoOverlayViewController = nullptr;
    removeOverlayTransitionIfNecessaryAnimatedCompletion(std::exchange(_infoOverlayContext, nullptr), true, animated,
                                                         nullptr);
}

void KSLockScreenViewController::noteModalBannerIsVisible(bool visible) {
    if (visible) {
        // This makes the context but does not add it; the next line does. If no modal banner is up
        // after all, the context is null and the adding does nothing.
        _addOrRemoveModalBannerOverlay(true);
        addOverlayTransitionIfNecessaryAnimatedCompletion(_fullScreenOverlayContext, true, true, nullptr);
        return;
    }
    // The animated removal happens here, while the member still names the context. The call after
    // it finds the overlay already out of the stack and only clears the member.
    removeOverlayTransitionIfNecessaryAnimatedCompletion(_fullScreenOverlayContext, true, true, nullptr);
    _removeModalBannerOverlay(false);
}

void KSLockScreenViewController::setSlideToUnlockAnimating(bool animating) {
    if (const auto view = lockScreenViewIfLoaded()) {
        if (animating) {
            view->slideToUnlock().startAnimating();
        } else {
            view->slideToUnlock().stopAnimating();
        }
    }
}

void KSLockScreenViewController::_addOrRemoveModalBannerOverlay(bool animated) {
    const auto banners = KSShellServices::current().banners().bannerControllerIfExists();
    if (!banners || !banners->isShowingModalBanner()) {
        _addSlideUpGrabbersIfNecessary();
        _removeModalBannerOverlay(animated);
        return;
    }
    auto controller = std::make_shared<KSLockOverlayViewController>();
    const auto screen = TKScreen::mainScreen();
    controller->setView(KSLockOverlayView::withFrameStyle(screen ? screen->bounds() : Rect{}, 1));
    // Shares priority 5 with the info overlay, so of the two the one added later stands on top.
    _fullScreenOverlayContext = std::make_shared<KSLockOverlayContext>(controller, 5);
    _setOverlayBlocksForRequester(*_fullScreenOverlayContext, "ModalBanner", true, false);
}

void KSLockScreenViewController::_removeModalBannerOverlay(bool animated) {
    const auto context = std::exchange(_fullScreenOverlayContext, nullptr);
    removeOverlayTransitionIfNecessaryAnimatedCompletion(context, true, animated, nullptr);
}

// --- Blocked and too hot

void KSLockScreenViewController::noteDeviceBlockedStatusUpdated() {
    // Both kinds are evaluated each time, because one can turn into the other. When a plain block
    // becomes a thermal one, the first call removes the old overlay and the second adds the new
    // one.
    _addOrRemoveBlockingOverlayIfNecessary(false, true);
    _addOrRemoveBlockingOverlayIfNecessary(true, true);
}

void KSLockScreenViewController::_addOrRemoveBlockingOverlayIfNecessary(bool thermal, bool animated) {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const auto lockOut = host ? host->lockOutController() : nullptr;
    const bool thermallyBlocked = lockOut && lockOut->isThermallyBlocked();
    // The two kinds exclude each other: a device that is thermally blocked also counts as blocked,
    // so the plain overlay has to rule the heat out.
    const bool wanted = thermal ? thermallyBlocked : (lockOut && lockOut->isBlocked() && !thermallyBlocked);
    if (!wanted) {
        if (!thermal)
            _addSlideUpGrabbersIfNecessary();
        _removeBlockingOverlay(thermal, animated);
        return;
    }
    if (thermal ? _thermalWarningController != nullptr : _blockedController != nullptr)
        return;
    // Leaves before a controller is made. A controller set without an overlay on screen would make
    // the test above turn away the next attempt, which viewWillAppear makes once there is a view.
    const auto view = lockScreenViewIfLoaded();
    if (!view)
        return;
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    const bool hasTelephony = telephony && telephony->hasCellularTelephony();
    const std::string requester = thermal ? "Temperature" : "Blocked";
    std::shared_ptr<KSLockOverlayContext> context;
    if (thermal) {
        _thermalWarningController = std::make_shared<KSLockScreenTemperatureWarningViewController>();
        context = _thermalWarningContext = std::make_shared<KSLockOverlayContext>(_thermalWarningController, 102);
    } else {
        _blockedController = std::make_shared<KSLockScreenDeviceBlockViewController>();
        context = _blockedOverlayContext = std::make_shared<KSLockOverlayContext>(_blockedController, 101);
    }
    const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
    // With telephony the slide text stays visible, since sliding is how the emergency dialer is
    // reached on a blocked device. The logout button is hidden only for the thermal warning.
    _setOverlayBlocksForRequester(*context, requester, !hasTelephony, thermal);
    _destroyEmergencyDialerAnimated(false);
    // The page goes back to the main one before the overlay is added and the passcode hidden. The
    // controller is already set by now, so a status update during the scroll does not add a second
    // overlay.
    view->scrollToPageAnimatedCompletion(KSLockScreenView::kMainPage, true,
                                         [weakSelf, context, requester, hasTelephony, animated] {
                                             const auto self = weakSelf.lock();
                                             const auto view = self ? self->lockScreenViewIfLoaded() : nullptr;
                                             if (!view)
                                                 return;
                                             // The passcode is always hidden on a blocked device,
                                             // but the scrolling is stopped only without
                                             // telephony; with it the page must still slide to the
                                             // dialer.
                                             view->setPasscodeHiddenForRequester(true, requester);
                                             if (!hasTelephony)
                                                 view->setScrollingDisabledForRequester(true, requester);
                                             self->addOverlayTransitionIfNecessaryAnimatedCompletion(
                                                 context, true, animated, nullptr);
                                             // With telephony the dialer stays within reach.
                                             if (hasTelephony)
                                                 self->launchEmergencyDialer();
                                         });
}

void KSLockScreenViewController::_removeBlockingOverlay(bool thermal, bool animated) {
    if (thermal ? !_thermalWarningController : !_blockedController)
        return;
    // The context is taken out of its member first, so that nothing set off by the steps below can
    // find and remove it again.
    const auto context = thermal ? std::exchange(_thermalWarningContext, nullptr)
                                 : std::exchange(_blockedOverlayContext, nullptr);
    if (thermal)
        _thermalWarningController = nullptr;
    else
        _blockedController = nullptr;
    const std::string requester = thermal ? "Temperature" : "Blocked";
    _destroyEmergencyDialerAnimated(false);
    if (const auto view = lockScreenViewIfLoaded()) {
        view->setPasscodeHiddenForRequester(false, requester);
        // The scroll hold was taken only without telephony. It is released in either case, so the
        // outcome does not depend on whether telephony was known when the overlay went up.
        view->setScrollingDisabledForRequester(false, requester);
    }
    removeOverlayTransitionIfNecessaryAnimatedCompletion(context, true, animated, nullptr);
}

void KSLockScreenViewController::_setOverlayBlocksForRequester(KSLockOverlayContext& context,
                                                               const std::string& requester,
                                                               bool hidesSlideToUnlock, bool hidesLogoutButton) {
    const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
    // One body serves both directions, as for the greetel, so whatever an overlay hides when it
    // becomes active comes back when it leaves.
    for (const bool active : {true, false}) {
        auto block = [weakSelf, requester, active, hidesSlideToUnlock, hidesLogoutButton] {
            if (const auto self = weakSelf.lock())
                self->_setOverlayActiveForRequester(requester, active, hidesSlideToUnlock, hidesLogoutButton);
        };
        if (active)
            context.setActivationBlock(std::move(block));
        else
            context.setDeactivationBlock(std::move(block));
    }
}

void KSLockScreenViewController::_setOverlayActiveForRequester(const std::string& requester, bool active,
                                                               bool hidesSlideToUnlock, bool hidesLogoutButton) {
    // Runs even with no view loaded, because the status bar lies outside the lock view and has to
    // follow the overlay all the same.
    _updateDateTimerStatusBarAndLockSlider();
    const auto view = lockScreenViewIfLoaded();
    if (!view)
        return;
    view->grabbers().setTopBottomGrabbersHiddenForRequester(active, requester);
    view->setNotificationsHiddenForRequester(active, requester);
    view->grabbers().setCameraGrabberHiddenForRequester(active, requester);
    view->grabbers().setBottomLeftGrabberHiddenForRequester(active, requester);
    // The flags must be the same for showing and hiding, otherwise a part would stay hidden; the
    // blocks capture them once for both directions.
    if (hidesSlideToUnlock)
        view->slideToUnlock().setSlideToUnlockHiddenForRequester(active, requester);
    view->pluginHost().setPluginViewHiddenForRequester(active, requester);
    if (hidesLogoutButton)
        view->hudContent().setLogoutButtonHiddenForRequester(active, requester);
    // The passcode prompt alone also holds the page still and hides the texts under it.
    if (requester == kPasscodeOverlayRequester) {
        view->setScrollingDisabledForRequester(active, requester);
        view->hudContent().setStatusTextHiddenForRequester(active, requester);
        view->hudContent().setDeviceInformationTextHiddenForRequester(active, requester);
    }
}

// --- Emergency dialer

namespace {

constexpr const char* kEmergencyDialerRequester = "EmergencyDialer";

} // namespace

// Shows the dialer, asking for it first when there is none. The answer comes later, so the blocked
// state is checked again when it arrives.
void KSLockScreenViewController::launchEmergencyDialer() {
    const bool blocked = _isBlocked();
    if (_emergencyCallController) {
        _presentEmergencyDialer(blocked);
        return;
    }
    // Holds the page still while the dialer is on its way. On a blocked device the page stays
    // free, since sliding is the way to the dialer there.
    if (!blocked) {
        if (const auto view = lockScreenViewIfLoaded())
            view->setScrollingDisabledForRequester(true, kEmergencyDialerRequester);
    }
    const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
    KSLockScreenEmergencyCallViewController::requestEmergencyCallControllerWithCompletion(
        [weakSelf, blocked](std::shared_ptr<KSLockScreenEmergencyCallViewController> dialer) {
            const auto self = weakSelf.lock();
            if (!self)
                return;
            // Reads the retry mark and clears it in one step, so that it covers exactly one
            // answer.
            const bool retry = std::exchange(self->_retryingEmergencyDialerCreationWhileBlocked, false);
            const bool blockedNow = self->_isBlocked();
            if (!dialer) {
                if (const auto view = self->lockScreenViewIfLoaded())
                    view->setScrollingDisabledForRequester(false, kEmergencyDialerRequester);
                // A blocked device is to keep a dialer within reach, so a failed request is made
                // again at once. The mark tells the next answer that it comes from such a retry.
                if (blockedNow) {
                    self->_retryingEmergencyDialerCreationWhileBlocked = true;
                    self->launchEmergencyDialer();
                }
                return;
            }
            // The retry was made only because of the block. If that has ended in the meantime,
            // nobody asked for the dialer, and it is dropped.
            if (!blockedNow && retry)
                return;
            self->_emergencyCallController = std::move(dialer);
            self->_presentEmergencyDialer(blocked);
        });
}

void KSLockScreenViewController::_presentEmergencyDialer(bool wasBlocked) {
    const auto view = lockScreenViewIfLoaded();
    if (!view || !_emergencyCallController)
        return;
    addChildViewController(_emergencyCallController);
    view->setEmergencyCallViewControllerWithDurationCompletion(_emergencyCallController, kEmergencyDialerDuration,
                                                               nullptr);
    _emergencyCallController->didMoveToParentViewController(_self());
    // On a blocked device the dialer comes up unasked, under the blocking overlay, so the status
    // bar and the idle timer are left alone until the page is scrolled to.
    if (!wasBlocked) {
        // The dialer is light: the bar's items turn dark over it.
        auto& bar = TKStatusBar::applicationStatusBar();
        bar.setForegroundColor(TKColor::blackColor(), true);
        bar.setLegibilityStyle(0);
        _adjustIdleTimerForEmergencyDialerActive(true);
    }
}

void KSLockScreenViewController::_destroyEmergencyDialerAnimated(bool animated) {
    if (!_emergencyCallController)
        return;
    _emergencyCallController->willMoveToParentViewController(nullptr);
    const auto settings = legibilitySettings();
    TKStatusBar::applicationStatusBar().setForegroundColor(settings ? settings->primaryColor() : nullptr, true);
    // The closing block holds the dialer, so it lives until its animation is over even if the
    // member is replaced before that.
    const auto dialer = _emergencyCallController;
    const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
    const std::int64_t legibilityStyle = settings ? settings->style() : 0;
    const auto finish = [weakSelf, dialer, legibilityStyle] {
        dialer->removeFromParentViewController();
        if (const auto self = weakSelf.lock()) {
            // Another dialer may have been set while the old one was fading out; only the one
            // being closed is cleared.
            if (self->_emergencyCallController == dialer)
                self->_emergencyCallController = nullptr;
        }
        _adjustIdleTimerForEmergencyDialerActive(false);
        TKStatusBar::applicationStatusBar().setLegibilityStyle(legibilityStyle);
    };
    const auto view = lockScreenViewIfLoaded();
    // Without a view there is no animation whose end could run the closing step, so it runs
    // directly.
    if (!view) {
        finish();
        return;
    }
    view->setEmergencyCallViewControllerWithDurationCompletion(nullptr, animated ? kEmergencyDialerDuration : 0,
                                                               finish);
}

void KSLockScreenViewController::exitEmergencyDialerAnimated(bool animated) {
    const auto view = lockScreenViewIfLoaded();
    if (view)
        view->setScrollingDisabledForRequester(false, kEmergencyDialerRequester);
    // On a blocked device the dialer is not closed: the page merely goes back to the overlay, and
    // the dialer waits for the next slide. _destroyEmergencyDialerAnimated closes it regardless.
    if (_isBlocked() && KSWorkspaceActiveAlert().get() == this) {
        if (view)
            view->scrollToPageAnimated(KSLockScreenView::kMainPage, true);
        return;
    }
    _destroyEmergencyDialerAnimated(animated);
}

void KSLockScreenViewController::emergencyDialerExitedWithError(const std::optional<std::string>&) {
    const auto view = lockScreenViewIfLoaded();
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const auto auth = host ? host->authenticationController() : nullptr;
    // Without a passcode set there would be nothing on the second page once the dialer is gone, so
    // the main page is shown again. With one set, the page stays and shows the passcode.
    if (view && view->currentPage() != KSLockScreenView::kMainPage && !(auth && auth->hasPasscodeSet()))
        view->scrollToPageAnimated(KSLockScreenView::kMainPage, true);
    _destroyEmergencyDialerAnimated(false);
    if (view)
        view->setScrollingDisabledForRequester(false, kEmergencyDialerRequester);
    // While the block lasts an exited dialer is replaced at once, so that emergency calls stay
    // possible.
    if (_isBlocked())
        launchEmergencyDialer();
}

bool KSLockScreenViewController::isMakingEmergencyCall() const {
    const auto view = lockScreenViewIfLoaded();
    const auto dialerView = _emergencyCallController ? _emergencyCallController->viewIfLoaded() : nullptr;
    // All of it must hold: the dialer's view is loaded, stands in a view hierarchy and its page is
    // the current one. A dialer waiting out of sight on a blocked device therefore does not count.
    return dialerView && dialerView->superview() && view && view->currentPage() == KSLockScreenView::kPasscodePage;
}

void KSLockScreenViewController::_adjustIdleTimerForEmergencyDialerActive(bool active) {
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    if (!backlight)
        return;
    // The lock screen's timer is started again both on entering and on leaving the dialer; the
    // general one only on entering.
    backlight->resetLockScreenIdleTimer();
    if (active)
        backlight->resetIdleTimer();
}

// --- Display on and off

void KSLockScreenViewController::_handleDisplayTurnedOff() {
    // Held to the ear, the phone keeps its page.
    if (KSProximityIsActive())
        return;
    // The page goes back while the screen is dark, so the next wake starts from the main page and
    // the scroll is never seen.
    if (const auto view = lockScreenViewIfLoaded())
        view->scrollToPageAnimated(KSLockScreenView::kMainPage, false);
    if (_chargingViewController)
        _cleanupBatteryChargingViewWithAnimationDuration(0);
}

void KSLockScreenViewController::_handleDisplayTurnedOnWhileUILocked(const Value& userInfo) {
    constexpr std::int64_t kShowPasscodeBacklightSource = 6;
    // The passcode opens by itself only for this one source. A missing or non-integer entry
    // becomes -1, which cannot match, and the rest of the method runs in every case.
    if (userInfo.isDictionary() &&
        userInfo[KSBacklightChangeSourceKey].asInteger().value_or(-1) == kShowPasscodeBacklightSource)
        setPasscodeLockVisibleAnimated(true, false);
    _showChargingTextIfNecessary();
    if (!_notificationController || !_notificationController->hasAnyContent()) {
        // The notice goes out from a utility queue, so that posting it does not hold up the screen
        // as it comes on.
        DispatchQueue::global(QualityOfService::Utility)->async([] {
            SystemNotificationCenter::sharedInstance()->post(kEmptyLockScreenPresentedNotification);
        });
    }
    const auto view = lockScreenViewIfLoaded();
    if (const auto passcode = view ? view->passcodeView() : nullptr)
        passcode->_noteAppearingForCoverUnlock(false);
}

// --- Reset and restore

void KSLockScreenViewController::_addOrRemoveResetRestoreViewIfNecessary(bool animated) {
    const auto sync = KSShellServices::current().update().syncControllerIfExists();
    if (!sync || !(sync->isRestoring() || sync->isResetting())) {
        _removeRestoreView(animated);
        return;
    }
    // The cover pages' reset view words the progress the same way.
    const auto text = KSFoyerResetRestoreViewController::currentTextForResetOrRestoreState();
    // The overlay is already up, or on its way after the scroll, so only the wording of its
    // progress is renewed.
    if (_resetRestoreViewController) {
        _resetRestoreViewController->setResetRestoreText(text);
        return;
    }
    const auto view = lockScreenViewIfLoaded();
    if (!view)
        return;
    _resetRestoreViewController = std::make_shared<KSLockScreenResetRestoreViewController>();
    _resetRestoreViewController->setResetRestoreText(text);
    _resetRestoreOverlayContext = std::make_shared<KSLockOverlayContext>(_resetRestoreViewController, 100);
    const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
    _setOverlayBlocksForRequester(*_resetRestoreOverlayContext, "Restore", true, true);
    // A copy for the completion to compare with: the restore may end, or a new overlay replace
    // this one, before the scroll arrives.
    const auto context = _resetRestoreOverlayContext;
    view->scrollToPageAnimatedCompletion(KSLockScreenView::kMainPage, true, [weakSelf, context, animated] {
        const auto self = weakSelf.lock();
        const auto view = self ? self->lockScreenViewIfLoaded() : nullptr;
        // If the context is no longer the current one, the overlay was removed during the scroll.
        // Going on would hide the passcode and stop the scrolling with nothing left to undo it.
        if (!view || self->_resetRestoreOverlayContext != context)
            return;
        view->setPasscodeHiddenForRequester(true, "Restore");
        view->setScrollingDisabledForRequester(true, "Restore");
        self->addOverlayTransitionIfNecessaryAnimatedCompletion(context, true, animated, nullptr);
    });
}

void KSLockScreenViewController::_removeRestoreView(bool animated) {
    if (!_resetRestoreViewController)
        return;
    _resetRestoreViewController = nullptr;
    const auto context = std::exchange(_resetRestoreOverlayContext, nullptr);
    // The passcode and the scrolling are given back before the overlay goes, so the page is usable
    // as soon as it is uncovered.
    if (const auto view = lockScreenViewIfLoaded()) {
        view->setPasscodeHiddenForRequester(false, "Restore");
        view->setScrollingDisabledForRequester(false, "Restore");
    }
    removeOverlayTransitionIfNecessaryAnimatedCompletion(context, true, animated, nullptr);
}


// --- Notification list

void KSLockScreenViewController::_addNotificationView() {
    const auto view = lockScreenViewIfLoaded();
    if (!view)
        return;
    // The list controller is made once and survives the release of the view, so its content is not
    // lost between views. Its registration and its bulletin observer belong to that one creation
    // and must not be repeated.
    if (!_notificationController) {
        _notificationController = KSLockScreenNotificationListController::make();
        _notificationController->setDelegate(_self());
        // Source 5 places the list after the banners at 4 and before the notification centre at 6
        // when several have an action waiting.
        lockScreenActionManager().registerLockScreenActionProviderForSource(_notificationController, 5);
        // Bulletins reach the list through an observer of the lock screen's
        // feed and of every bulletin that becomes a notification; the list
        // refuses the ones it must not show.
        _bulletinObserver = std::make_shared<TDObserver>();
        // The list is set as the delegate before the feed is chosen, so that the first bulletins
        // already have somewhere to go.
        _bulletinObserver->setDelegate(_notificationController);
        _bulletinObserver->setObserverFeed(TDObserverFeedLockScreen | TDObserverFeedNotifications);
    }
    addChildViewController(_notificationController);
    view->setNotificationView(_notificationController->view());
    _notificationController->didMoveToParentViewController(_self());
    _notificationController->setIsOnscreen(true);
}

void KSLockScreenViewController::_removeNotificationView() {
    if (!_notificationController || _notificationController->parentViewController().get() != this)
        return;
    // Mirrors _addNotificationView but keeps the controller itself; only its place in the lock
    // view and its on-screen state are given up.
    _notificationController->willMoveToParentViewController(nullptr);
    if (const auto view = lockScreenViewIfLoaded())
        view->setNotificationView(nullptr);
    _notificationController->removeFromParentViewController();
    _notificationController->setIsOnscreen(false);
}

bool KSLockScreenViewController::lockScreenIsShowingBulletins() const {
    // The first test already covers a missing controller, so the pointer may be used in the
    // second.
    return hasNotifications() && _notificationController->isViewLoaded();
}

void KSLockScreenViewController::activateCardItemAnimated(const std::shared_ptr<KSSCardItem>& cardItem, bool animated) {
    if (_notificationController)
        _notificationController->activateCardItemAnimated(cardItem, animated);
}

void KSLockScreenViewController::updateCardItem(const std::shared_ptr<KSSCardItem>& cardItem) {
    if (_notificationController)
        _notificationController->updateCardItem(cardItem);
}

void KSLockScreenViewController::deactivateCardItem(const std::shared_ptr<KSSCardItem>& cardItem) {
    if (_notificationController)
        _notificationController->deactivateCardItem(cardItem);
}

bool KSLockScreenViewController::hasNotifications() const {
    return _notificationController && _notificationController->hasAnyContent();
}

std::shared_ptr<TKScrollView> KSLockScreenViewController::lockScreenScrollView() {
    const auto view = lockScreenViewIfLoaded();
    return view ? view->scrollView() : nullptr;
}

void KSLockScreenViewController::attemptToUnlockUIFromNotification() {
    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterControllerIfExists();
    KSUnlockSource source = KSUnlockSource::Passcode;
    bool noPasscodeAnimation = false;
    // The notification centre is the source only if it is open, holds an action of its own and the
    // passcode is still needed. In any other case the unlock goes through the passcode page as
    // usual.
    if (!_isAuthenticated() && notificationCenter && notificationCenter->isVisible() &&
        notificationCenter->lockScreenActionContext()) {
        // The notification centre slides away over the lock screen to reveal the passcode.
        if (const auto banners = KSShellServices::current().banners().bannerControllerIfExists();
            banners && banners->isShowingBanner())
            banners->dismissBannerWithAnimationReasonForceEvenIfBusy(true, 3, false);
        notificationCenter->dismissAnimated(true);
        source = KSUnlockSource::NotificationCenter;
        // The departing notification centre already provides the movement that reveals the
        // passcode, so the page is asked to appear without an animation of its own.
        noPasscodeAnimation = true;
    }
    delegate()->startUIUnlockFromSourceWithOptions(source, {.noPasscodeAnimation = noPasscodeAnimation});
}

void KSLockScreenViewController::notificationListBecomingVisible(bool visible) {
    // The list reports its visibility here, and the same change can decide whether a call may
    // withhold the passcode, so that is evaluated next, even with no view loaded.
    _notificationListVisible = visible;
    _evaluateLockUIForActiveCalls();
    const auto view = lockScreenViewIfLoaded();
    if (!view)
        return;
    const std::weak_ptr<KSLockScreenView> weakView = view;
    TKView::animateWithDurationAnimations(kNotificationListFadeDuration, [weakView, visible] {
        const auto lockView = weakView.lock();
        if (!lockView)
            return;
        if (visible) {
            // The list sets the look of the underlay only if nobody else is using it; an overlay
            // on show keeps the look it chose. The list then joins as a requester in either case.
            if (!lockView->hasLockContentUnderlayRequesterOtherThanRequester(kNotificationListRequester))
                lockView->setLockContentUnderlayPropertiesFactoryOverride(
                    KSLockScreenNotificationListController::underlayPropertiesFactory());
            lockView->addLockContentUnderlayWithRequester(kNotificationListRequester);
            NotificationCenter::defaultCenter()->post("KSLockScreenNotificationListDidAppearNotification");
        } else {
            lockView->removeLockContentUnderlayWithRequester(kNotificationListRequester);
            NotificationCenter::defaultCenter()->post("KSLockScreenNotificationListDidDisappearNotification");
        }
    });
    // The rows take part in the hints while they show.
    if (_notificationController) {
        if (visible)
            addCoordinatedPresentingController(_notificationController);
        else
            removeCoordinatedPresentingController(_notificationController);
    }
    updateLegibility();
}

void KSLockScreenViewController::authenticateForNotificationActionWithCompletion(std::function<void(bool)> completion) {
    // With nobody to hear the answer, no prompt is put up.
    if (!completion)
        return;
    // One successful passcode serves for further actions as well. It expires when the screen goes
    // off or the view is released.
    if (_hasAuthenticatedForNotificationAction) {
        completion(true);
        return;
    }
    const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
    _addPasscodeOverlayWithCompletion([weakSelf, completion = std::move(completion)](bool success) {
        // A failure is stored too, so the next action asks again.
        if (const auto self = weakSelf.lock())
            self->_hasAuthenticatedForNotificationAction = success;
        completion(success);
    });
}

void KSLockScreenViewController::_notificationCenterDidPresent() {
    if (_notificationController && lockScreenViewIfLoaded())
        _notificationController->removeItemsForNotificationCenterPresentation();
}

void KSLockScreenViewController::translateNotificationListView() {
    const auto view = lockScreenViewIfLoaded();
    const auto listView = _notificationController ? _notificationController->notificationView() : nullptr;
    if (!view || !listView)
        return;
    const Rect region = listView->visibleRegionUsingPresentationLayer(false);
    // The distance that carries the list completely off the top: the lower edge of its visible
    // region in window coordinates plus a fixed margin. If that edge lies at 500 and the margin is
    // m, everything moves by 500 + m.
    const double shift = listView->convertRectToView(region, nullptr).maxY() + kNotificationUnlockShift;
    std::vector<std::shared_ptr<TKView>> stationary;
    if (_dateViewController && _dateViewController->viewIfLoaded())
        stationary.push_back(_dateViewController->viewIfLoaded());
    std::vector<std::shared_ptr<TKView>> containers;
    // The containers are put in place without animation, so an animation running around this call
    // takes in only the frame changes made after it.
    TKView::performWithoutAnimation([&] {
        for (const auto& element : stationary) {
            const auto superview = element->superview();
            if (!superview)
                continue;
            // Places the container so that its lower edge meets the list's upper one. With the
            // region's top at 100 and a shift of 520, it starts at -420 and is 520 high, which
            // ends at 100.
            const double top = listView->convertRectToView(region, superview).minY() - shift;
            auto container = std::make_shared<TKView>(Rect::make(0, top, superview->bounds().width(), shift));
            container->setClipsToBounds(true);
            // The container is about to shrink to nothing, and its content must keep its size and
            // be cut off, not squeezed.
            container->setAutoresizesSubviews(false);
            const Rect onScreen = element->superview()->convertRectToView(element->frame(), superview);
            superview->addSubview(container);
            container->addSubview(element);
            // Restated in the container's coordinates, so the view changes its parent without
            // moving on screen.
            element->setFrame(superview->convertRectToView(onScreen, container));
            containers.push_back(std::move(container));
        }
    });
    Rect frame = listView->frame();
    frame.origin.y -= shift;
    listView->setFrame(frame);
    for (const auto& container : containers) {
        Rect containerFrame = container->frame();
        // The height falls by the whole shift, down to 0, so the lower edge travels exactly as far
        // as the list does. The date stands still and is wiped away by the list's upper edge
        // passing over it.
        containerFrame.size.height -= shift;
        container->setFrame(containerFrame);
    }
}

void KSLockScreenViewController::translateTopGrabber() {
    const auto view = lockScreenViewIfLoaded();
    const auto grabber = view ? view->grabbers().topGrabberView() : nullptr;
    if (!grabber)
        return;
    Rect frame = grabber->frame();
    // The grabber moves only by the fixed margin, not by the whole way of the list.
    frame.origin.y -= kNotificationUnlockShift;
    grabber->setFrame(frame);
}

void KSLockScreenViewController::setStationaryContentAlpha(double alpha) {
    if (const auto view = viewIfLoaded())
        view->setAlpha(alpha);
}

bool KSLockScreenViewController::didNotificationsPassTopGrabber() const {
    const auto view = lockScreenViewIfLoaded();
    const auto listView = _notificationController ? _notificationController->notificationView() : nullptr;
    const auto grabber = view ? view->grabbers().topGrabberView() : nullptr;
    // Without a list or a grabber on screen there is nothing to compare, and the answer is false.
    if (!listView || !grabber || !grabber->superview())
        return false;
    // Asks for the region from the presentation layer, that is where the list appears at this
    // moment of a running animation; the frame alone would already give its final place. Both
    // edges are compared in window coordinates: a list ending at 380 has passed a grabber that
    // starts at 400.
    const double listBottom = listView->convertRectToView(listView->visibleRegionUsingPresentationLayer(true), nullptr).maxY();
    const double grabberTop = grabber->superview()->convertRectToView(grabber->frame(), nullptr).minY();
    return listBottom < grabberTop;
}

bool KSLockScreenViewController::isAnimatingNotificationListView() const {
    const auto listView = _notificationController ? _notificationController->notificationView() : nullptr;
    // An animation still attached to the layer means movement; a missing list view counts as
    // still.
    return listView && !listView->layer()->animationKeys().empty();
}

void KSLockScreenViewController::_setNowPlayingControllerEnabled(bool enabled) {
    // Each call acts only on a real change, so enabling twice keeps the controller there is. Every
    // new appearance gets a fresh one.
    if (enabled && !_nowPlayingController) {
        _nowPlayingController =
            std::make_shared<KSLockScreenNowPlayingController>(KSShellServices::current().statusBar().mediaController());
        _nowPlayingController->setEnabled(true);
    } else if (!enabled && _nowPlayingController) {
        // Disabled before it is let go, so that it stops even if someone else still holds it.
        _nowPlayingController->setEnabled(false);
        _nowPlayingController = nullptr;
    }
}
