/*
 * Carries the interface between locked and unlocked and decides what each lock, unlock, passcode
 * or fingerprint attempt leads to. A lock passes the startup, workspace and call checks and then
 * activates the lock screen; an unlock lights the screen if asked, then finishes at once, brings
 * up the passcode or stops. Attempts report to one handler, which finishes the unlock or only
 * records the authentication. The state is flipped in _reallySetUILocked, and a pending unlock
 * request is settled through _runUnlockActionBlock, whichever path ends it. The entry points
 * expect the main thread.
 */
#include "lock/KSLockScreenManager.h"

#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "lock/KSLiftToWakeManager.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertObserver.h"
#include "alerts/KSModalAlertPresentationCoordinator.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSDeactivationSettings.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightFactor.h"
#include "backlight/KSSoundController.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "base/KSTracePointSink.h"
#include "controlcenter/KSControlCenterController.h"
#include "cover/KSFoyerCameraPageViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerNotificationDispatcher.h"
#include "cover/KSFoyerTodayPageViewController.h"
#include "cover/KSFoyerViewController.h"
#include "cover/KSHomeButtonShowPasscodeRecognizer.h"
#include "homescreen/KSUIController.h"
#include "legacylock/KSLockScreenPluginManager.h"
#include "legacylock/KSLockScreenViewController.h"
#include "lock/KSAuthenticationFeedback.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSEventObserverRegistry.h"
#include "lock/KSHomeButtonReleaseHost.h"
#include "lock/KSLiftToWakeManager.h"
#include "lock/KSLockScreenAutoUnlockAggregateRule.h"
#include "lock/KSLockScreenDisabledAssertionManager.h"
#include "lock/KSLockScreenOverlaysHost.h"
#include "lock/KSLockScreenTesselCoordinator.h"
#include "lock/KSLockScreenUnlockAttemptHandler.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSLockStateAggregator.h"
#include "lock/KSPasscodeController.h"
#include "lock/KSPasscodeEntryAlertViewController.h"
#include "lock/KSPictureInPictureUnderLock.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "lock/KSUserAuthenticationController.h"
#include "scenes/KSKeyboardSuppressionManager.h"
#include "scenes/KSSheetController.h"
#include "settings/KSLockScreenSettings.h"
#include "statusbar/KSMediaController.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSInCallAlertManager.h"
#include "telephony/KSTelephonyManager.h"
#include "update/KSLoginAppContainerViewController.h"
#include "update/KSSetupManager.h"
#include "update/KSSyncController.h"
#include "update/KSUserSessionController.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSAssistantWorkspaceProvider.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSLockScreenActionContext.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "workspace/KSNotificationsWorkspaceProvider.h"
#include "workspace/KSPresentationHost.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "analytics/AnalyticsCounters.h"
#include "devicefinding/DeviceFindingService.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrinefoundation/KSFAuthenticationAssertion.h"
#include "kestrinefoundation/KSFAuthenticationRequest.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrineservices/KSSEventObserver.h"
#include "kestrineservices/KSSLockStateNotifications.h"
#include "kestrineui/KSUINotificationNames.h"
#include "kestrineui/KSUISound.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "kestrineuiservices/KSUIPasscodeBiometricResource.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"
#include "rearward/RWSDisplayServices.h"
#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDServicesBacklight.h"
#include "sillwork/SWBlockSentinel.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWFloat.h"
#include "sillwork/SWSettingFlag.h"
#include "sillwork/SWSimpleAssertion.h"
#include "sillwork/SWStateCapture.h"
#include "telephony/RadlCallCenter.h"
#include "toolkit/TKKeyboardPreferences.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKWindowList.h"
#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <optional>
#include <string>

namespace {

constexpr std::string_view kAttemptLockEventName = "AttemptLock";
// The keyboard's preference that every lock request resets.
constexpr int kKeyboardPreferenceResetOnLock = 19;
constexpr std::string_view kLockCompleteNotification = "com.orvane.kestrine.lockcomplete";
constexpr std::string_view kRelockedNotification = "KSLockScreenUIRelockedNotification";
constexpr std::string_view kPendAlertsForLostModeReason = "KSLockScreenManagerPendAlertsForLostMode";
constexpr std::string_view kBusyForLostModeReason = "KSLockScreenManagerBusyForLostMode";
constexpr std::string_view kRequestedDeviceUnlockReason = "KSApplicationRequestedDeviceUnlock";

// These reasons are the keys of the disable tables below. A hold taken under one reason ends only
// when the same reason is passed again with disabled set to false.
constexpr const char* kTesselDisabledReasonUIUnlocked = "UI Unlocked";
constexpr const char* kPasscodeTypeAnalyticsKey = "com.orvane.passcode.PasscodeType";
constexpr const char* kTesselDisabledReasonScreenOff = "Screen off";
constexpr const char* kPreArmDisabledReasonSetup = "Setup";
constexpr const char* kPreArmDisabledReasonDeviceBlocked = "Device blocked";
constexpr const char* kPreArmDisabledReasonPhoneCall = "Phone call";
constexpr const char* kLockScreenNotTopMostReason = "LockScreenNotTopMost";

// The status-bar actions sent as a lock screen in screen-off mode wakes.
constexpr std::uint32_t kStatusBarActionsForScreenOn = 9;
// The launch alerts that show again after every unlock.
constexpr std::uint32_t kLaunchAlertsShownOncePerUnlock = 3;

// A view of the assistant is up (as the main workspace sees it), over the lock screen or the car's screen.
bool assistantIsVisible() {
    // Asks only for an assistant that has already been made, so the question itself does not
    // create one.
    const auto assistant = KSWorkspaceAssistantIfMade();
    return assistant && assistant->isAssistantVisible();
}

// Around the manager's creation.
constexpr std::uint32_t kTracePointManagerCreationBegin = 0x2B842FD8;
constexpr std::uint32_t kTracePointManagerCreationEnd = 0x2B842FDC;

// Feedback sounds of a fingerprint attempt.
constexpr std::int64_t kFeedbackEventSuccess = 1000;
constexpr std::int64_t kFeedbackEventFailure = 1001;

std::string lockSourceLogText(KSLockSource source) {
    switch (source) {
    case KSLockSource::LockButton:
        return "LOCK BUTTON";
    case KSLockSource::Keyboard:
        return "KEYBOARD";
    case KSLockSource::Cover:
        return "COVER ACCESSORY";
    case KSLockSource::NotificationCenter:
        return "NOTIFICATION CENTER";
    case KSLockSource::LiftToWake:
        return "LIFT-TO-WAKE";
    case KSLockSource::Plugin:
        return "PLUGIN";
    case KSLockSource::IdleTimer:
        return "IDLE TIMER";
    default:
        return "UNKNOWN (" + std::to_string(KSLockSourceValue(source)) + ")";
    }
}

// forceLock matters twice in _lockUIFromSourceWithOptionsCompletion: it lets through sources that
// its switch does not list, such as RemoteLock or LostMode, and it skips the wait for a busy
// workspace.
KSUILockOptions forcedAutomaticLockOptions(bool screenOffMode = false) {
    return {.lockAutomatically = true, .useScreenOffMode = screenOffMode, .forceLock = true};
}

// The device access host's controller comes first; the shared one stands in when there is no host
// or the host has none.
std::shared_ptr<KSFUserAuthenticationController> applicationAuthenticationController() {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    return host && host->authenticationController() ? host->authenticationController()
                                                  : KSUserAuthenticationController::sharedInstance();
}

std::shared_ptr<KSFLockOutController> applicationLockOutController() {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    return host && host->lockOutController() ? host->lockOutController() : KSDeviceLockOutController::sharedInstance();
}

// Without a backlight controller the screen counts as on, so callers do not take the paths meant
// for waking a dark screen.
bool screenIsOn() {
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    return !backlight || backlight->screenIsOn();
}

} // namespace

std::shared_ptr<KSLockScreenManager> KSLockServices::lockScreenManager() {
    KS_ASSERT_MAIN_THREAD();
    auto manager = _made(_lockScreenManager, [] {
        KSTracePoint(kTracePointManagerCreationBegin);
        auto manager = KSLockScreenManager::create();
        KSTracePoint(kTracePointManagerCreationEnd);
        return manager;
    });
    // The aggregate lock state follows the lock bit from the manager's first day.
    KSShellServices::current().lock().lockStateAggregator();
    return manager;
}

// Made in two steps because _startObserving hands out weak and shared references to the manager,
// and sharedFromThis works only once a shared_ptr owns the object, which is not yet so in the
// constructor.
std::shared_ptr<KSLockScreenManager> KSLockScreenManager::create() {
    auto made = std::make_shared<KSLockScreenManager>();
    made->_startObserving();
    return made;
}

namespace {

// In a login session (or when the login window is forced) the login
// container; else the cover's root controller with its pages when the cover
// is in use, else the legacy lock screen.
std::shared_ptr<KSLockScreenViewControllerBase> newLockScreenViewController(bool useFoyer) {
    const auto sessions = KSShellServices::current().update().userSessionControllerIfExists();
    // The login check comes first, so a login session gets its container whichever lock screen the
    // defaults ask for.
    if ((sessions && sessions->isLoginSession()) ||
        KSShellServices::current().base().localDefaults()->multiUserDefaults()->forceLoginWindow()) {
        return std::make_shared<KSLoginAppContainerViewController>();
    }
    if (!useFoyer) {
        return std::make_shared<KSLockScreenViewController>();
    }
    // The main page is passed twice, as the middle one of the three pages and as the main page, so
    // both arguments must be the same object.
    auto mainPage = std::make_shared<KSFoyerMainPageViewController>();
    return KSFoyerViewController::withPageViewControllers(
        {KSFoyerTodayPageViewController::make(), mainPage,
         std::make_shared<KSFoyerCameraPageViewController>()},
        mainPage);
}

// What the fingerprint coordinator asks of the manager.
class KSLockScreenManagerTesselCoordinatorDelegate final : public KSLockScreenTesselCoordinatorDelegate {
public:
    explicit KSLockScreenManagerTesselCoordinatorDelegate(const std::shared_ptr<KSLockScreenManager>& manager)
        : _manager(manager) {}

    // Once the manager is gone the coordinator hears false, the same answer as for a refused
    // request.
    bool tesselCoordinatorRequestsAuthenticationFeedback(
        KSLockScreenTesselCoordinator&, const std::shared_ptr<const KSAuthenticationFeedback>& feedback) override {
        const auto manager = _manager.lock();
        return manager && manager->tesselCoordinatorRequestsAuthenticationFeedback(feedback);
    }
    bool tesselCoordinatorRequestsUnlockWithIntent(KSLockScreenTesselCoordinator&, std::int32_t intent) override {
        const auto manager = _manager.lock();
        return manager && manager->tesselCoordinatorRequestsUnlockWithIntent(intent);
    }

private:
    std::weak_ptr<KSLockScreenManager> _manager;
};

// The lock-screen controller and the passcode entry alert going away.
class KSLockScreenManagerAlertObserver final : public KSAlertObserver {
public:
    explicit KSLockScreenManagerAlertObserver(const std::shared_ptr<KSLockScreenManager>& manager)
        : _manager(manager) {}

    void alertDidDeactivate(const std::shared_ptr<KSAlert>& alert) override {
        if (const auto manager = _manager.lock()) {
            manager->alertDidDeactivate(alert);
        }
    }

private:
    std::weak_ptr<KSLockScreenManager> _manager;
};

// What the cover asks of the manager.
class KSLockScreenManagerFoyerDelegate final : public KSFoyerViewControllerDelegate {
public:
    explicit KSLockScreenManagerFoyerDelegate(const std::shared_ptr<KSLockScreenManager>& manager) : _manager(manager) {}

    void foyerViewControllerRequestsTapmarkDisabledForReason(KSFoyerViewController&, bool disabled,
                                                             const std::string& reason) override {
        if (const auto manager = _manager.lock()) {
            // One reason switches off both the card pre-arm and the fingerprint auto-unlock. The
            // two are kept in separate tables, so a call with disabled set to false has to reach
            // both as well.
            manager->setCardfoldPreArmDisabledForReason(disabled, reason);
            manager->setBiometricAutoUnlockingDisabledForReason(disabled, reason);
        }
    }

    void foyerViewControllerUnlockWithRequestCompletion(KSFoyerViewController&,
                                                        const std::shared_ptr<const KSLockScreenUnlockRequest>& request,
                                                        std::function<void(bool unlocked)> completion) override {
        if (const auto manager = _manager.lock()) {
            manager->unlockWithRequestCompletion(request, completion);
        } else if (completion) {
            // The requester still gets an answer when the manager is gone: the request failed.
            completion(false);
        }
    }

    void foyerViewControllerShimraPlayingDidFinish(KSFoyerViewController&) override {
        if (const auto manager = _manager.lock()) {
            manager->foyerViewControllerShimraPlayingDidFinish();
        }
    }

private:
    std::weak_ptr<KSLockScreenManager> _manager;
};

} // namespace

KSLockScreenManager::KSLockScreenManager()
    : _lockScreenViewController(newLockScreenViewController(
          KSShellServices::current().base().localDefaults()->lockScreenDefaults()->useFoyer())),
      _isInLostMode(DeviceFindingService::sharedInstance()->isLostModeActive()),
      _useFoyer(KSShellServices::current().base().localDefaults()->lockScreenDefaults()->useFoyer()),
      _lockOut(applicationLockOutController()), _userAuth(applicationAuthenticationController()) {
    _liftToWakeManager = KSLiftToWakeManager::make();
    _lockScreenDisabledAssertionManager = std::make_shared<KSLockScreenDisabledAssertionManager>();
    _autoUnlockRuleAggregator = std::make_shared<KSLockScreenAutoUnlockAggregateRule>(_userAuth);
    // Both rules join the aggregate: the held disable assertions, and the lock-screen controller
    // itself. One yes among them is enough, provided the aggregate's own vetoes do not apply.
    _autoUnlockRuleAggregator->addAutoUnlockRule(_lockScreenDisabledAssertionManager);
    _autoUnlockRuleAggregator->addAutoUnlockRule(_lockScreenViewController);
    // Starts out unlocked through the unchecked setter, since _setUILocked asserts that locking is
    // allowed. There is no fingerprint coordinator yet, so the part that disables it does nothing
    // here and _startObserving applies it later.
    _reallySetUILocked(false);
}

void KSLockScreenManager::addLockScreenDisableAssertion(const KSLockScreenDisableAssertion* assertion) {
    _lockScreenDisabledAssertionManager->addLockScreenDisableAssertion(assertion);
}

void KSLockScreenManager::removeLockScreenDisableAssertion(const KSLockScreenDisableAssertion* assertion) {
    _lockScreenDisabledAssertionManager->removeLockScreenDisableAssertion(assertion);
}

bool KSLockScreenManager::isLockScreenDisabledForAssertion() const {
    return _lockScreenDisabledAssertionManager->isLockScreenDisabledForAssertion();
}

KSLockScreenManager::~KSLockScreenManager() {
    // The token clean-up below uses the system center only if it exists, so tearing the manager
    // down does not create one.
    if (_stateCaptureAssertion) {
        _stateCaptureAssertion->invalidate();
    }
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (const auto center = SystemNotificationCenter::sharedInstanceIfExists()) {
        center->cancel(_lockStateToken);
        center->cancel(_lockCompleteToken);
        center->cancel(_toggleLockScreenToken);
        center->cancel(_lostModeToken);
    }
}

// Connects everything that calls back into the manager. The notification blocks hold it weakly, so
// a registration does not keep it alive, and a notification that arrives after its end is ignored.
// The fingerprint part comes late because it needs the lock-screen controller and the current
// authentication state.
void KSLockScreenManager::_startObserving() {
    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<KSLockScreenManager> weakSelf = sharedFromThis<KSLockScreenManager>();
    // Registers a member function without arguments for a notification. The block locks the weak
    // reference first, which keeps the manager alive while the handler runs.
    const auto observe = [&center, &weakSelf](std::string_view name, void (KSLockScreenManager::*handler)()) {
        center->addObserver(weakSelf, std::string(name), nullptr, [weakSelf, handler](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                (self.get()->*handler)();
            }
        });
    };
    _connectFoyerViewController();
    _alertObserver = std::make_shared<KSLockScreenManagerAlertObserver>(sharedFromThis<KSLockScreenManager>());
    _lockScreenViewController->addObserver(_alertObserver);
    // The notification below tells that the state changed; this private observer is registered on
    // the controller itself, so _setUserAuthController has to move it when the controller is
    // exchanged.
    _userAuth->addPrivateAuthenticationObserver(sharedFromThis<KSLockScreenManager>());
    observe(KSFUserAuthenticationStateDidChangeNotification, &KSLockScreenManager::authenticationStateChanged);
    observe(kKSLockScreenExternalPartyWantsUILockNotification, &KSLockScreenManager::_lockUI);
    observe(kKSLockScreenExternalPartyWantsUIUnlockNotification, &KSLockScreenManager::_handleExternalUIUnlock);
    observe(KSFDeviceBlockStateDidChangeNotification, &KSLockScreenManager::_deviceBlockedChanged);
    observe(KSResetOrRestoreStateDidChangeNotification, &KSLockScreenManager::_resetOrRestoreStateChanged);
    observe(KSLockScreenDimmedNotification, &KSLockScreenManager::_lockScreenDimmed);
    observe(KSInGreetelModeDidChangeNotification, &KSLockScreenManager::_evaluatePreArmDisabledAssertions);
    // An answered call changes no count, but makes the device in a call all the same.
    observe(KSActiveCallStateChangedNotification, &KSLockScreenManager::_evaluatePreArmDisabledAssertions);
    observe(KSCallCountChangedNotification, &KSLockScreenManager::_callCountChanged);
    center->addObserver(weakSelf, std::string(KSFrontmostDisplayChangedNotification), nullptr,
                        [weakSelf](const Notification& notification) {
                            if (const auto self = weakSelf.lock()) {
                                self->_frontmostDisplayChanged(notification);
                            }
                        });
    center->addObserver(weakSelf, std::string(KSBacklightLevelChangedNotification), nullptr,
                        [weakSelf](const Notification& notification) {
                            if (const auto self = weakSelf.lock()) {
                                self->handleBacklightLevelChanged(notification);
                            }
                        });
    observe(KSBacklightFadeFinishedNotification, &KSLockScreenManager::handleBacklightFadeEnded);
    _toggleLockScreenToken = SystemNotificationCenter::sharedInstance()->registerDispatch(
        std::string(KSToggleLockScreenNotification), DispatchQueue::main(), [weakSelf](int) {
            if (const auto self = weakSelf.lock()) {
                self->_relaunchForToggledLockScreen();
            }
        });

    _lostModeToken = SystemNotificationCenter::sharedInstance()->registerDispatch(
        std::string(kDeviceFindingLostModeChangedNotification), DispatchQueue::main(), [weakSelf](int) {
            if (const auto self = weakSelf.lock()) {
                self->_lostModeChanged();
            }
        });

    _tesselCoordinator = KSLockScreenTesselCoordinator::withBiometricResource(KSUIBiometricResource::sharedInstance());
    _tesselCoordinatorDelegate =
        std::make_shared<KSLockScreenManagerTesselCoordinatorDelegate>(sharedFromThis<KSLockScreenManager>());
    _tesselCoordinator->setDelegate(_tesselCoordinatorDelegate);
    _tesselCoordinator->setAutoUnlockBehavior(_lockScreenViewController);
    _tesselCoordinator->setAuthenticated(_userAuth->isAuthenticated());
    KSUIPasscodeBiometricResource::sharedInstance()->setMatchingAssertionFactory(_tesselCoordinator);
    // The constructor's attempt to set this found no coordinator. With the interface unlocked the
    // coordinator is now disabled under "UI Unlocked", and the next lock lifts that hold.
    _setTesselCoordinatorDisabledForReason(!_isUILocked, kTesselDisabledReasonUIUnlocked);
    // Has to follow the coordinator's creation too: without a coordinator the pre-arm reasons
    // would be dropped unrecorded.
    _evaluatePreArmDisabledAssertions();
    _tesselCoordinator->resetStateForReason("Lock manager started");
    KSShellServices::current().wallpaper().wallpaperController()->addObserverForVariant(
        sharedFromThis<KSLockScreenManager>(), KSWallpaperVariantLockScreen);
    // The management profiles' passcode rules are followed from now on.
    KSShellServices::current().lock().passcodeController();
    _stateCaptureAssertion =
        SWLogAddStateCaptureBlockWithTitle("Kestrine - KSLockScreenManager", [weakSelf]() -> std::optional<std::string> {
            const auto self = weakSelf.lock();
            return self ? std::optional<std::string>(self->description()) : std::nullopt;
        });
}

// Brings one table in line with the wanted state for a reason. The table maps each reason to the
// assertion it holds, so repeating a call changes nothing, and different reasons do not lift each
// other. For example, with "Setup" and "Phone call" both held, ending the call invalidates only
// the second assertion. Without a coordinator nothing is recorded, so such a call has to be
// repeated once there is one.
void KSLockScreenManager::_setTesselDisabledForReason(TesselDisabledAssertions& table, AcquireTesselDisable acquire,
                                                      bool disabled, const std::string& reason) {
    KS_PARAMETER_ASSERT(!reason.empty());
    if (!_tesselCoordinator) {
        return;
    }
    const auto held = table.find(reason);
    if (disabled && held == table.end()) {
        // If the coordinator hands out no assertion, the reason stays out of the table and the
        // next call tries again.
        if (auto assertion = ((*_tesselCoordinator).*acquire)(reason)) {
            table[reason] = std::move(assertion);
        }
    } else if (!disabled && held != table.end()) {
        // The entry leaves the table before the assertion is invalidated, so anything the
        // invalidation sets off finds the reason already released. The local reference keeps the
        // assertion alive for that call.
        const auto assertion = held->second;
        table.erase(held);
        assertion->invalidate();
    }
}

void KSLockScreenManager::_setTesselCoordinatorDisabledForReason(bool disabled, const std::string& reason) {
    _setTesselDisabledForReason(_tesselCoordinatorDisabledAssertions,
                                &KSLockScreenTesselCoordinator::acquireDisableCoordinatorAssertionForReason, disabled,
                                reason);
}

void KSLockScreenManager::setCardfoldPreArmDisabledForReason(bool disabled, const std::string& reason) {
    _setTesselDisabledForReason(_tesselCardfoldPreArmDisabledAssertions,
                                &KSLockScreenTesselCoordinator::acquireDisableCardfoldPreArmAssertionForReason, disabled,
                                reason);
}

void KSLockScreenManager::setTesselUnlockingDisabledForReason(bool disabled, const std::string& reason) {
    _setTesselDisabledForReason(_tesselUnlockingDisabledAssertions,
                                &KSLockScreenTesselCoordinator::acquireDisableUnlockAssertionForReason, disabled, reason);
}

// Fingerprint auto-unlock only while a lock screen is the front-most display.
void KSLockScreenManager::_frontmostDisplayChanged(const Notification& notification) {
    // Tests for the base class, so the cover, the legacy lock screen and the login container count
    // alike. Any other display, or none, disables auto-unlock under this reason until a lock
    // screen is in front again.
    const bool lockScreenInFront =
        notification.userInfo()[std::string(KSFrontmostDisplayKey)].objectValueAs<KSLockScreenViewControllerBase>() != nullptr;
    setBiometricAutoUnlockingDisabledForReason(!lockScreenInFront, kLockScreenNotTopMostReason);
}

// Reads the three conditions afresh on every call, whichever of them changed, so it can be called
// at any time. Each has its own reason: a device blocked during a call keeps pre-arming off after
// the call has ended.
void KSLockScreenManager::_evaluatePreArmDisabledAssertions() {
    const auto setup = KSShellServices::current().update().setupManagerIfExists();
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    setCardfoldPreArmDisabledForReason(setup && setup->isInSetupMode(), kPreArmDisabledReasonSetup);
    setCardfoldPreArmDisabledForReason(_lockOut->isBlocked(), kPreArmDisabledReasonDeviceBlocked);
    setCardfoldPreArmDisabledForReason(telephony && telephony->inCall(), kPreArmDisabledReasonPhoneCall);
}

void KSLockScreenManager::noteMenuButtonSinglePress() {
    if (_tesselCoordinator) {
        _tesselCoordinator->noteMenuButtonSinglePress();
    }
}

void KSLockScreenManager::noteMenuButtonDoublePress() {
    if (_tesselCoordinator) {
        _tesselCoordinator->noteMenuButtonDoublePress();
    }
}

void KSLockScreenManager::_connectFoyerViewController() {
    // The legacy lock screen and the login container have no cover, so they get neither the
    // delegate nor the transition handler.
    const auto foyer = foyerViewController();
    if (!foyer) {
        return;
    }
    _foyerDelegate = std::make_shared<KSLockScreenManagerFoyerDelegate>(sharedFromThis<KSLockScreenManager>());
    foyer->setDelegate(_foyerDelegate);
    const std::weak_ptr<KSFoyerViewController> weakFoyer = foyer;
    // What the cover takes shows in the cover: an alert above the lock screen goes.
    setTransitionRequestHandler([weakFoyer](const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
        const auto foyer = weakFoyer.lock();
        if (!foyer || !foyer->workspaceRequests().handleTransitionRequest(request)) {
            return false;
        }
        const auto active = KSWorkspaceActiveAlert();
        // The cover may itself be the active alert, and then it must stay. Only another alert
        // lying above it is taken down, and only after the cover has accepted the request.
        if (active && active != foyer) {
            KSWorkspaceMainAlertManager()->deactivate(active);
        }
        return true;
    });
}

// MARK: The home-button show-passcode recognizer

namespace {

class KSLockScreenManagerShowPasscodeDelegate final : public KSHomeButtonShowPasscodeRecognizerDelegate {
public:
    explicit KSLockScreenManagerShowPasscodeDelegate(const std::shared_ptr<KSLockScreenManager>& manager)
        : _manager(manager) {}

    void homeButtonShowPasscodeRecognizerRequestsPasscodeUIToBeShown(
        KSHomeButtonShowPasscodeRecognizer&) override {
        if (const auto manager = _manager.lock()) {
            manager->homeButtonShowPasscodeRecognizerRequestsPasscodeUIToBeShown();
        }
    }
    void homeButtonShowPasscodeRecognizerDidFailToRecognize(KSHomeButtonShowPasscodeRecognizer&) override {
        if (const auto manager = _manager.lock()) {
            manager->setHomeButtonShowPasscodeRecognizer(nullptr);
        }
    }

private:
    std::weak_ptr<KSLockScreenManager> _manager;
};

} // namespace

// Replaces the recognizer that is watching the current home-button press; nullptr ends the
// watching. The old one loses its delegate first. Otherwise its late failure callback, which calls
// this method with nullptr, would throw away the new recognizer.
void KSLockScreenManager::setHomeButtonShowPasscodeRecognizer(
    std::shared_ptr<KSHomeButtonShowPasscodeRecognizer> recognizer) {
    if (recognizer == _homeButtonShowPasscodeRecognizer) {
        return;
    }
    if (_homeButtonShowPasscodeRecognizer) {
        _homeButtonShowPasscodeRecognizer->setDelegate(nullptr);
    }
    _homeButtonShowPasscodeRecognizer = std::move(recognizer);
    if (_homeButtonShowPasscodeRecognizer) {
        // The delegate is made on first use and then serves every later recognizer, as it knows
        // nothing but the manager.
        if (!_homeButtonShowPasscodeRecognizerDelegate) {
            _homeButtonShowPasscodeRecognizerDelegate =
                std::make_shared<KSLockScreenManagerShowPasscodeDelegate>(
                    sharedFromThis<KSLockScreenManager>());
        }
        _homeButtonShowPasscodeRecognizer->setDelegate(_homeButtonShowPasscodeRecognizerDelegate);
    }
}

void KSLockScreenManager::homeButtonShowPasscodeRecognizerRequestsPasscodeUIToBeShown() {
    // Time passes between the press and its recognition, so everything is tested again: by now the
    // screen may be dark, the user authenticated, or the passcode up already. The recognizer is
    // dropped in either case, since it serves one press.
    if (_isScreenOn && _isUILocked && !_userAuth->isAuthenticated() && isLockScreenVisible() &&
        !isPasscodeVisible()) {
        _setPasscodeVisibleAnimated(true, true);
    }
    setHomeButtonShowPasscodeRecognizer(nullptr);
}

// MARK: System events

void KSLockScreenManager::authenticationStateChanged() {
    const bool authenticated = _userAuth->isAuthenticated();
    if (authenticated) {
        // Proving who one is on the device itself ends lost mode.
        exitLostModeIfNecessaryFromRemoteRequest(false);
    } else if (!_isUILocked) {
        // Authentication lost while the interface is unlocked forces a lock at once, without
        // waiting for the workspace. When the interface is locked already, the loss is only passed
        // on below.
        lockUIFromSourceWithOptions(KSLockSource::AuthenticationLost, forcedAutomaticLockOptions());
    }
    if (_tesselCoordinator) {
        _tesselCoordinator->setAuthenticated(authenticated);
    }
    if (_useFoyer) {
        _lockScreenViewController->setAuthenticated(authenticated);
    }
}

void KSLockScreenManager::_setUserAuthController(std::shared_ptr<KSFUserAuthenticationController> controller) {
    // Observation moves with the controller, so the old one no longer reports to the manager. Both
    // the old and the new controller may be null here.
    if (_userAuth) {
        _userAuth->removePrivateAuthenticationObserver(this);
    }
    _userAuth = std::move(controller);
    if (_userAuth) {
        _userAuth->addPrivateAuthenticationObserver(sharedFromThis<KSLockScreenManager>());
    }
}

void KSLockScreenManager::extendedKeybagLockStateChanged(bool locked) {
    // Only the change to locked matters here, and only with the interface unlocked. The keybag's
    // unlocking does not unlock the interface.
    if (locked && !_isUILocked) {
        lockUIFromSourceWithOptions(KSLockSource::AuthenticationLost,
                                    {.useScreenOffMode = false, .forceLock = true});
    }
}

void KSLockScreenManager::_deviceBlockedChanged() {
    // A locked interface only needs its lock screen to refresh. An unlocked one is locked by force
    // when the device has become blocked; when the block has ended there is nothing to lock.
    // Pre-arming depends on the block in both cases.
    if (_isUILocked) {
        _lockScreenViewController->noteDeviceBlockedStatusUpdated();
    } else if (_lockOut->isBlocked()) {
        lockUIFromSourceWithOptions(KSLockSource::DeviceBlocked, forcedAutomaticLockOptions());
    }
    _evaluatePreArmDisabledAssertions();
}

void KSLockScreenManager::_resetOrRestoreStateChanged() {
    if (_isUILocked) {
        _lockScreenViewController->noteResetRestoreStateUpdated();
        return;
    }
    const auto sync = KSShellServices::current().update().syncControllerIfExists();
    // The notification also comes when a restore or reset ends, and then an unlocked interface is
    // left alone.
    if (!sync || !(sync->isRestoring() || sync->isResetting())) {
        return;
    }
    // The screen goes dark, then comes back on over the lock screen.
    if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists()) {
        backlight->setBacklightFactor(0.0F, KSBacklightChangeSourceRestoring);
    }
    // Locking in screen-off mode and then unlocking with turnOnScreenFirst lights the screen over
    // the lock screen. The second call goes no further while the sync controller is in use,
    // because the aggregate rule then refuses every auto-unlock.
    lockUIFromSourceWithOptions(KSLockSource::ResetOrRestore, forcedAutomaticLockOptions(true));
    unlockUIFromSourceWithOptions(KSUnlockSource::ResetOrRestore, {.turnOnScreenFirst = true});
}

void KSLockScreenManager::_lockScreenDimmed() {
    if (const auto& overlays = KSShellServices::current().lock().lockScreenOverlaysHost()) {
        overlays->dismissBannerForLock();
    }
    // Once the lock screen has dimmed, the "UI unlocked" assertion no longer keeps the user
    // authenticated. The next unlock takes a new one.
    _clearAuthenticationLockAssertion();
}

void KSLockScreenManager::handleBacklightLevelChanged(const Notification& notification) {
    const double factor = notification.userInfo()[std::string(KSBacklightNewFactorKey)].doubleValue();
    // Every level goes to the lock-screen controller, but the rest runs only when the screen goes
    // on or off. A change from 0.8 to 0.3 ends at the comparison below; one from 0.3 to 0 goes on
    // to the switch-off steps.
    _lockScreenViewController->setBacklightLevel(factor);
    const bool on = SWFloatGreaterThanFloat(factor, 0.0);
    if (on == _isScreenOn) {
        return;
    }
    _isScreenOn = on;
    const auto biometrics = KSUIBiometricResource::sharedInstance();
    if (on) {
        _setTesselCoordinatorDisabledForReason(false, kTesselDisabledReasonScreenOff);
        biometrics->noteScreenWillTurnOn();
    } else {
        // A home-button press still being watched must not bring up the passcode on a screen that
        // has just gone dark.
        setHomeButtonShowPasscodeRecognizer(nullptr);
        _setTesselCoordinatorDisabledForReason(true, kTesselDisabledReasonScreenOff);
        biometrics->noteScreenDidTurnOff();
    }
}

void KSLockScreenManager::handleBacklightFadeEnded() {
    setPasscodeVisibleAnimated(false, false);
}

void KSLockScreenManager::_relaunchForToggledLockScreen() {
    // The lock-screen controller is chosen once per process: the other one comes with the relaunch.
    KSLogCommon().log("Relaunching to switch the lock screen");
    KSLockScreenSettings::restartKestrine();
}

// MARK: State

bool KSLockScreenManager::isLockScreenActive() const {
    // Goes by the type of the active alert and not by identity, so any lock-screen controller
    // counts. A passcode entry alert on top makes this false even though the interface is still
    // locked.
    return std::dynamic_pointer_cast<KSLockScreenViewControllerBase>(KSWorkspaceActiveAlert()) != nullptr;
}

bool KSLockScreenManager::isLockScreenVisible() const {
    return isLockScreenActive() && !assistantIsVisible();
}

std::shared_ptr<KSFoyerViewController> KSLockScreenManager::foyerViewController() const {
    return std::dynamic_pointer_cast<KSFoyerViewController>(_lockScreenViewController);
}

std::shared_ptr<KSFoyerOutsidePartyRegistry> KSLockScreenManager::foyerOutsideParties() const {
    const auto foyer = foyerViewController();
    // The returned pointer shares ownership with the cover's controller while pointing at a member
    // of it. Whoever holds the registry thus keeps the whole controller alive, and the registry
    // cannot outlive its owner.
    return foyer ? std::shared_ptr<KSFoyerOutsidePartyRegistry>(foyer, &foyer->outsideParties()) : nullptr;
}

std::shared_ptr<KSAlertingNotificationDestination> KSLockScreenManager::notificationDestination() const {
    const auto foyer = foyerViewController();
    return foyer ? foyer->notificationDispatcher() : nullptr;
}

bool KSLockScreenManager::shouldPlayLockSound() const {
    // With the interface locked already, a sound is due only if the press still locks something:
    // the relock then revokes the authentication of a user who has a passcode and is
    // authenticated.
    return !_isUILocked || (_userAuth->hasPasscodeSet() && _userAuth->isAuthenticated());
}

bool KSLockScreenManager::_isUnlockDisabled() const {
    return _lockOut->isBlocked() || _lockScreenViewController->isUnlockDisabled();
}

bool KSLockScreenManager::isPasscodeVisible() const {
    // The passcode can be in two places, on the lock screen itself or in a separate entry alert,
    // and _setPasscodeVisibleAnimated picks which one.
    return _lockScreenViewController->isPasscodeLockVisible() || isPasscodeEntryAlertVisible();
}

// Checks only the block and the startup flag. The block is tested first and so gives the reason
// when both stand in the way. The reason is written on failure only, and callers that do not want
// it may pass nullptr.
bool KSLockScreenManager::_canAttemptRealUIUnlockIgnoringBacklightNonsenseWithReason(std::string* reason) const {
    if (_lockOut->isBlocked()) {
        if (reason) {
            *reason = "Device is blocked";
        }
        return false;
    }
    if (_allowUILockUnlock) {
        return true;
    }
    if (reason) {
        *reason = "Global 'allow unlocking' flag is set to NO";
    }
    return false;
}

std::int32_t KSLockScreenManager::_pendingIntent() const {
    // 0 stands for no pending request. The callers treat that as an ordinary unlock by the user.
    return _unlockRequest ? _unlockRequest->intent() : 0;
}

void KSLockScreenManager::noteStartupTransitionDidBegin() {
    // Opens the gate that _createAuthenticationAssertion checks. If the interface is unlocked
    // already, the assertion is taken right here, because no further unlock would come along to
    // take it.
    _allowDisablePasscodeLockAssertion = true;
    if (!_isUILocked) {
        _createAuthenticationAssertion();
    }
}

// MARK: Locking

void KSLockScreenManager::lockUIFromSourceWithOptions(KSLockSource source, const KSUILockOptions& options) {
    lockUIFromSourceWithOptionsCompletion(source, options, nullptr);
}

void KSLockScreenManager::lockUIFromSourceWithOptionsCompletion(KSLockSource source,
                                                                const KSUILockOptions& options,
                                                                const LockCompletion& completion) {
    _lockUIFromSourceWithOptionsCompletion(source, options, completion, false);
}

void KSLockScreenManager::_lockUIFromSourceWithOptionsCompletion(KSLockSource source,
                                                                 const KSUILockOptions& options,
                                                                 const LockCompletion& completion,
                                                                 bool isRetry) {
    // Runs one lock attempt through a row of gates: startup, a press that ends a call, an
    // interface already locked, an unknown source, a busy workspace and calls in progress. An
    // attempt that passes them all activates the lock screen. isRetry marks the attempt run from
    // the workspace queue, which may not queue itself again.
    KS_ASSERT_MAIN_THREAD();
    // Several exits below answer the caller, some of them twice. The flag is shared by all copies
    // of the lambda, so only the first answer gets through, and a null completion is allowed.
    auto called = std::make_shared<bool>(false);
    const auto once = [completion, called](bool locked) {
        if (completion && !*called) {
            *called = true;
            completion(locked);
        }
    };
    if (!_allowUILockUnlock) {
        KSLogCommon().log("Ignoring lock attempt because we're still initializing ourselves at startup and we're "
                          "not ready for this yet.");
        once(false);
        return;
    }
    // This attempt takes the place of one still waiting in the workspace queue. The queued event
    // is cancelled below, or it would lock again later, possibly after the user had unlocked.
    _isWaitingToLockUI = false;
    const bool force = options.forceLock;
    const bool afterCall = options.afterCall;
    const bool screenOffMode = options.useScreenOffMode;
    const bool animated = options.animateLockScreenActivation;
    const bool dim = options.animateLockScreenActivationShouldDim;
    const bool automatically = options.lockAutomatically;
    KSLogCommon().log("LockUI from source: %{public}@", lockSourceLogText(source));
    WKWorkspaceEventQueue::sharedInstance()->cancelEventsWithName(kAttemptLockEventName);

    // The clean-up shared by a new lock, a relock and the press that ends a call. Capturing by
    // reference is fine because the lambda is called only inside this method. Its answer is the
    // lock state at that moment.
    const auto tail = [this, source, &once] {
        if (source == KSLockSource::LockButton || source == KSLockSource::Keyboard) {
            if (const auto sounds = KSShellServices::current().backlight().soundController()) {
                sounds->stopAllSounds();
            }
        }
        if (const auto uiController = KSShellServices::current().homeScreen().uiControllerIfExists()) {
            uiController->requestApplicationEventsEnabledIfNecessary();
        }
        TKKeyboardPreferences::sharedInstance()->setValueForPreferenceKey(Value(), kKeyboardPreferenceResetOnLock);
        once(_isUILocked);
    };
    if (KSShellServices::current().telephony().inCallAlertManager()->isEndingCallForLockButtonPress()) {
        // The press went to the call's screen to end the call; that call's end decides the lock.
        once(false);
        // The caller has just been told false, so the answer inside the tail is swallowed and only
        // the clean-up counts.
        tail();
        return;
    }
    switch (source) {
    case KSLockSource::LockButton:
    case KSLockSource::Keyboard:
    case KSLockSource::LiftToWake:
    case KSLockSource::IdleTimer:
        // For these sources a second request on a locked interface is a relock: pressing the lock
        // button on the lit lock screen darkens it and revokes the authentication. While the
        // workspace is busy the relock is left out, but the clean-up still runs.
        if (_isUILocked) {
            if (KSWorkspaceCanBeginTransition()) {
                _relockUIForButtonPressAfterCall(source == KSLockSource::LockButton, afterCall);
            }
            tail();
            return;
        }
        break;
    case KSLockSource::Cover:
    case KSLockSource::NotificationCenter:
    case KSLockSource::Plugin:
        // These three go on even when the interface is locked already, so the lock screen is
        // activated again for them.
        break;
    default:
        // Any source not listed above has to bring forceLock; without it the attempt changes
        // nothing and the caller is told the present state.
        if (!force) {
            KSLogCommon().error("%s unknown lock source %d; ignoring.",
                                "-[KSLockScreenManager lockUIFromSource:withOptions:completion:]",
                                KSLockSourceValue(source));
            once(_isUILocked);
            return;
        }
    }

    // A busy workspace is first asked to give up its current transaction and is then tested again,
    // since the interruption may have freed it at once. Only if it is still busy does the attempt
    // wait in the queue. A forced lock skips all of this.
    if (!force && !KSWorkspaceCanBeginTransition()) {
        KSLogCommon().log("Workspace can't lock: %{public}@", KSWorkspaceBusyDescription());
        if (!KSWorkspaceInterruptCurrentTransaction("lock")) {
            KSLogCommon().log("Unable to interrupt workspace busy state");
        }
        if (!KSWorkspaceCanBeginTransition()) {
            if (isRetry) {
                // Queuing once more could only run again at once, or wait for nothing.
                KSLogCommon().error("Workspace still can't lock after waiting; not locking");
                once(_isUILocked);
                return;
            }
            // Set first: an idle queue runs the attempt at once.
            _isWaitingToLockUI = true;
            const std::weak_ptr<KSLockScreenManager> weakSelf = sharedFromThis<KSLockScreenManager>();
            WKWorkspaceEventQueue::sharedInstance()->executeOrPrependEvent(SWEventQueueEvent::eventWithNameHandler(
                std::string(kAttemptLockEventName), [weakSelf, source, completion] {
                    if (const auto self = weakSelf.lock()) {
                        self->_lockUIFromSourceWithOptionsCompletion(source, {}, completion, true);
                    }
                }));
            return;
        }
    }

    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    KSLogCommon().log("-[KSTelephonyManager inCall] %d", telephony && telephony->inCall());
    // A lock that itself follows the end of a call skips these checks; otherwise it would be
    // turned back to the call again.
    if (!afterCall) {
        // The press ends the call through the in-call alert; the call's end locks the device.
        const auto conference = KSShellServices::current().telephony().conferenceManager();
        if (source == KSLockSource::LockButton && _shouldLockAfterEndingTelephonyCall()) {
            KSShellServices::current().telephony().inCallAlertManager()->reactivateAlertForLockButtonPress();
            once(false);
            return;
        }
        // The cover and the lock button differ here. Closing the cover ends the video call and
        // goes on to lock in the same attempt, while the button brings back the in-call alert and
        // leaves without locking.
        if (source == KSLockSource::Cover && conference->inVidlink()) {
            KSLogCommon().log("LockUI from source: closing the cover ends the video call");
            conference->endVidlink();
        } else if (source == KSLockSource::LockButton && _shouldLockAfterEndingVidlinkCall()) {
            KSShellServices::current().telephony().inCallAlertManager()->reactivateAlertForLockButtonPress();
            once(false);
            return;
        }
    }

    KSLogCommon().log("LockUI from source: Now locking");
    if (source == KSLockSource::IdleTimer) {
        // The active alert hears of the automatic lock before the lock screen is activated, while
        // it is still the active one.
        if (const auto alert = KSAlert::fromWorkspace(KSWorkspaceActiveAlert())) {
            alert->handleAutoLock();
        }
    }
    _lockAnimationTransactionProvider = options.animationTransactionProvider;
    // The idle timer counts as automatic even if the options do not say so. Dimming applies only
    // to an animated activation. The notification centre is dismissed unless the lock came from
    // it.
    _activateLockScreenAnimatedAutomaticallyInScreenOffModeDimInAnimationDismissNotificationCenterCompletion(
        animated, source == KSLockSource::IdleTimer || automatically, screenOffMode, animated && dim,
        source != KSLockSource::NotificationCenter, completion);
    WKProcessManager::sharedInstance()->hibernateProcessesWithPID(-1);
    tail();
}

void KSLockScreenManager::_lockUI() {
    KS_ASSERT_MAIN_THREAD();
    // A repeated lock does nothing. The first one always runs in full, even if the flag is set
    // already, so that the notifications go out at least once.
    if (_isUILocked && _uiHasBeenLockedOnce) {
        return;
    }
    if (KSWorkspaceForegroundApplications().size() >= 2) {
        KSShellServices::current().scenes().keyboardSuppressionManager()->startSuppressingKeyboardWithReasonPredicate(
            std::string(KSSuppressKeyboardForUILock), nullptr);
    }
    // The flag must change before the notification is sent, because the notification's contents
    // are read from it.
    _setUILocked(true);
    _uiHasBeenLockedOnce = true;
    _sendUILockStateChangedNotification();
    // Nothing floats over the lock screen, and the floating video's playback is interrupted.
    if (KSShellServices::current().lock().lockStateAggregator()->hasAnyLockState()) {
        if (const auto pip = KSShellServices::current().multitasking().pictureInPictureUnderLockIfExists()) {
            pip->hideForLockScreen();
        }
    }
}

void KSLockScreenManager::_setUILocked(bool locked) {
    // Guards the ordinary path. The constructor calls _reallySetUILocked directly because it sets
    // the first state before anything has allowed locking.
    KS_ASSERT(_allowUILockUnlock, "Attempted to toggle lock state when we don't allow locking/unlocking.");
    _reallySetUILocked(locked);
}

// The one place where the lock flag changes, together with what must follow it. Locking frees the
// fingerprint coordinator and drops the assertion that kept the user authenticated; unlocking does
// the reverse. The notification to the rest of the process is not sent here, so callers send it
// with _sendUILockStateChangedNotification.
void KSLockScreenManager::_reallySetUILocked(bool locked) {
    _isUILocked = locked;
    KSLogCommon().log("Interface locked: %d", locked);
    KSSetPocketTouchesExpected(locked);
    // The modem may drop to its idle state quickly only while nobody uses the device.
    KSShellServices::current().telephony().telephonyManager()->setFastDormancySuspended(!locked);
    _postLockCompletedNotification(locked);
    if (locked) {
        _setTesselCoordinatorDisabledForReason(false, kTesselDisabledReasonUIUnlocked);
        _clearAuthenticationLockAssertion();
    } else {
        // The coordinator learns the authentication state before it is disabled for the time the
        // interface is unlocked.
        if (_tesselCoordinator) _tesselCoordinator->setAuthenticated(_userAuth->isAuthenticated());
        _setTesselCoordinatorDisabledForReason(true, kTesselDisabledReasonUIUnlocked);
        _createAuthenticationAssertion();
        AnalyticsCounters::sharedInstance()->setValueForScalarKey(kPasscodeTypeAnalyticsKey, _analyticsPasscodeType());
    }
    if (const auto alertItems = KSShellServices::current().alerts().alertItemsControllerIfExists()) {
        alertItems->setInUILockedMode(locked);
    }
}

// Reports 0 without a passcode, 1 for four digits, 2 for alphanumeric, 3 for numeric and -1 for
// any other style. The values do not follow the order of the cases, so take care when adding one.
std::int64_t KSLockScreenManager::_analyticsPasscodeType() const {
    if (!_userAuth->hasPasscodeSet()) return 0;
    switch (KSUICurrentPasscodeStyleForUser()) {
    case KSUIPasscodeStyleFourDigits: return 1;
    case KSUIPasscodeStyleNumeric: return 3;
    case KSUIPasscodeStyleAlphanumeric: return 2;
    default: return -1;
    }
}

void KSLockScreenManager::_sendUILockStateChangedNotification() {
    // Only on locking, and only if the lock screen asks for it.
    // _finishUIUnlockFromSourceWithOptions makes the matching call that enables auto-brightness.
    if (_isUILocked && _lockScreenViewController->shouldDisableALS()) {
        RWSHIDServicesAmbientLightSensorDisableAutoBrightness();
    }
    const auto center = SystemNotificationCenter::sharedInstance();
    // 0 means not yet registered. The token is obtained on first use and kept for later changes;
    // the destructor cancels it.
    if (_lockStateToken == 0) {
        _lockStateToken = center->registerCheck(std::string(kKSSLockStateNotifyKey));
    }
    if (center->isValidToken(_lockStateToken)) {
        const std::weak_ptr<KSLockScreenManager> weakSelf = sharedFromThis<KSLockScreenManager>();
        const int token = _lockStateToken;
        // The state is read when the block runs, not when it is queued. If a lock is followed
        // quickly by an unlock, both blocks may therefore publish 0, the state that holds by then.
        // A manager that is gone counts as unlocked.
        DispatchQueue::global()->async([weakSelf, center, token] {
            const auto self = weakSelf.lock();
            center->setState(token, self && self->isUILocked() ? 1 : 0);
            center->post(kKSSLockStateNotifyKey);
        });
    }
    Value::Dictionary userInfo;
    // Listeners inside the process get the state with the notification itself, independently of
    // the background block above.
    userInfo[std::string(kKSNotificationKeyDeviceLockState)] = _isUILocked;
    NotificationCenter::defaultCenter()->post(std::string(KSDeviceLockStateChangedNotification), nullptr,
                                              Value(std::move(userInfo)));
}

// Unlike the lock-state notification, this one publishes the value passed in, and it is posted
// only for a lock. An unlock just resets the state to 0 without waking the listeners. The
// constructor's call takes this quiet path.
void KSLockScreenManager::_postLockCompletedNotification(bool locked) {
    const auto center = SystemNotificationCenter::sharedInstance();
    if (_lockCompleteToken == 0) {
        _lockCompleteToken = center->registerCheck(std::string(kLockCompleteNotification));
    }
    if (!center->isValidToken(_lockCompleteToken)) {
        return;
    }
    const int token = _lockCompleteToken;
    DispatchQueue::global()->async([center, token, locked] {
        center->setState(token, locked ? 1 : 0);
        if (locked) {
            center->post(kLockCompleteNotification);
        }
    });
}

void KSLockScreenManager::_createAuthenticationAssertion() {
    // Holds at most one assertion, so an unlock and a successful attempt may both ask for it.
    // Before noteStartupTransitionDidBegin has opened the gate, a request is simply passed over.
    if (!_sustainAuthenticationWhileUIUnlockedAssertion && _allowDisablePasscodeLockAssertion) {
        _sustainAuthenticationWhileUIUnlockedAssertion = std::make_shared<KSFAuthenticationAssertion>(
            "UI unlocked", KSFAuthenticationAssertion::SustainAuthentication, _userAuth);
    }
}

void KSLockScreenManager::_clearAuthenticationLockAssertion() {
    if (_sustainAuthenticationWhileUIUnlockedAssertion) {
        _sustainAuthenticationWhileUIUnlockedAssertion->invalidate();
        _sustainAuthenticationWhileUIUnlockedAssertion.reset();
    }
}

// MARK: Unlocking

bool KSLockScreenManager::unlockUIFromSourceWithOptions(KSUnlockSource source,
                                                        const KSUIUnlockOptions& options) {
    // Works in two halves. The first may wake the screen and happens even if nothing gets
    // unlocked. The second decides between finishing the unlock, showing the passcode and giving
    // up. True means that the unlock finished or that the passcode is coming up; false means
    // neither, though the screen may have been lit or a home-button press may still be under
    // watch.
    KS_ASSERT_MAIN_THREAD();
    KSLogCommon().log("unlockUIFromSource:%d options:%@", KSUnlockSourceValue(source), options.description());
    if (!_allowUILockUnlock) {
        KSLogCommon().log("unlockUIFromSource: Ignoring unlock attempt because we're still initializing ourselves "
                          "at startup and we're not ready for this yet.");
        return false;
    }
    // The car display's prompt is asked first. If it takes the attempt, nothing else happens here,
    // not even the waking of the screen.
    if (const auto corvid = KSShellServices::current().car().corvidUnlockAttemptHandlerIfExists();
        corvid && corvid->handleUnlockAttempt()) {
        KSLogCommon().log("unlockUIFromSource: Ignoring unlock attempt due to corvid activation");
        return false;
    }
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    // Taken before the backlight is touched. The decision further down depends on whether the
    // screen was on when the request came, not on whether it is on by then.
    const bool screenWasOn = screenIsOn();
    const bool turnOnScreenFirst = options.turnOnScreenFirst;
    const bool startFadeIn = options.startFadeInAnimation;
    const KSBacklightChangeSource backlightSource = KSBacklightChangeSourceForUnlockSource(source);
    const bool shouldTurnOnScreen = backlight && backlight->shouldTurnOnScreenForBacklightSource(backlightSource);
    KSLogCommon().log("unlockUIFromSource: screenWasOff:%d turnOnScreenFirst:%d startFadeInAnimation:%d "
                      "shouldTurnOnScreen:%d",
                      !screenWasOn, turnOnScreenFirst, startFadeIn, shouldTurnOnScreen);
    // Waking needs both the caller's wish and the backlight controller's consent for this source.
    // shouldTurnOnScreen is false without a controller, so the pointer is valid wherever turningOn
    // is true.
    const bool turningOn = turnOnScreenFirst && shouldTurnOnScreen;
    if (turningOn) {
        RWSDisplayServicesWillUnblank();
    }
    // The lock screen turns to the current orientation while the screen is still dark, so the turn
    // is not seen.
    if (turnOnScreenFirst && !screenWasOn) {
        _lockScreenViewController->updateOrientationForUndim();
    }
    if (turningOn) {
        if (startFadeIn) {
            // With the lock screen active, its controller runs the fade-in. Otherwise there is
            // nothing of its own to fade in, and a fade-out still running is only broken off.
            if (isLockScreenActive()) {
                _lockScreenViewController->startLockScreenFadeInAnimationForSource(source);
            } else {
                KSShellServices::current().lock().screenFadeAnimationController()->interruptFadeOutIfNeeded();
            }
        }
        backlight->turnOnScreenFullyWithBacklightSource(backlightSource);
        // Only the legacy lock screen has its idle timer restarted from here.
        if (!_useFoyer) {
            backlight->resetLockScreenIdleTimer();
        }
    }

    const bool lockedOut = _lockOut->isLockedOut();
    // No passcode is needed if the lock screen does not ask for one for this source, or if the
    // device is not locked out. Both have to fail before this turns false: a lock screen that
    // requires input on a device that is locked out.
    const bool noPasscodeNeeded =
        !_lockScreenViewController->requiresPasscodeInputForUIUnlockFromSourceWithOptions(source, options) ||
        !lockedOut;
    const bool animatePasscode = noPasscodeNeeded || !options.noPasscodeAnimation;
    if (source == KSUnlockSource::HomeButton) {
        // The press is reported at once and the release only after the home button's own handling
        // of it. The controller is held weakly because the release may come much later.
        _lockScreenViewController->noteMenuButtonDown();
        if (const auto& homeButton = KSShellServices::current().lock().homeButtonReleaseHost()) {
            const std::weak_ptr<KSLockScreenViewControllerBase> weakController = _lockScreenViewController;
            homeButton->performAfterMenuButtonUpIsHandled([weakController] {
                if (const auto controller = weakController.lock()) {
                    controller->noteMenuButtonUp();
                }
            });
        }
    }
    // Asked once and used for every decision below. True already implies that the user is
    // authenticated and that the sync controller is not in use.
    const bool autoUnlock = _autoUnlockRuleAggregator->shouldAutoUnlockForSource(source);

    if (turningOn) {
        // These steps are for a screen that wakes to show the lock screen. They are left out when
        // the unlock will carry straight on to the interface.
        if (_isUILocked && (lockedOut || !autoUnlock)) {
            if (source == KSUnlockSource::VolumeButtons) {
                _lockScreenViewController->setShowingMediaControls(false);
            }
            // The lock screen wakes from its screen-off mode: the status bar shows again over it.
            if (_lockScreenViewController->isInScreenOffMode()) {
                if (const auto aggregator = KSShellServices::current().statusBar().statusBarStateAggregatorIfExists()) {
                    aggregator->sendStatusBarActions(kStatusBarActionsForScreenOn);
                }
                if (const auto media = KSShellServices::current().statusBar().mediaControllerIfExists()) {
                    media->updateScreenSharingStatusBarStyleOverride();
                }
            }
        }
        // The controller leaves screen-off mode in either case; autoUnlock tells it whether the
        // interface follows directly.
        _lockScreenViewController->setInScreenOffModeForAutoUnlock(false, autoUnlock);
    }
    // A request to light the screen first usually ends here. Waking the device without an
    // auto-unlock rule shows the lock screen and returns false, and no passcode is asked for. It
    // carries on only if a rule allows the unlock and the backlight controller agreed to the
    // waking.
    if (turnOnScreenFirst && (!autoUnlock || !shouldTurnOnScreen)) {
        KSLogCommon().log("Bailing from unlocking because: turnOnScreenFirst = %d; autoUnlock = %d; "
                          "shouldTurnOnScreen = %d",
                          turnOnScreenFirst, autoUnlock, shouldTurnOnScreen);
        return false;
    }
    if (_isUnlockDisabled()) {
        KSLogCommon().log("Ignoring unlock attempt because unlock is disabled.");
        return false;
    }
    // The controller has the last word for this source, for example while what it shows must not
    // be left.
    if (!_lockScreenViewController->canUIUnlockFromSource(source)) {
        KSLogCommon().log("%{public}@ said it can't UI-unlock for source %d",
                          _lockScreenViewController->className(), KSUnlockSourceValue(source));
        return false;
    }

    bool showPasscode = true;
    if (_useFoyer) {
        // On a lit screen an authenticated user goes straight through and anybody else is asked
        // for the passcode, as showPasscode is still true.
        if (screenWasOn) {
            if (_userAuth->isAuthenticated()) {
                return _finishUIUnlockFromSourceWithOptions(source, options);
            }
        } else if (autoUnlock && !lockedOut) {
            // _finishUIUnlockFromSourceWithOptions asserts that the user is authenticated when the
            // cover is in use. On this path that holds because the aggregate rule does not say yes
            // otherwise.
            return _finishUIUnlockFromSourceWithOptions(source, options);
        } else {
            // On a dark screen the passcode comes only when fingerprints may no longer unlock.
            const auto biometrics = KSUIBiometricResource::sharedInstance();
            const std::uint64_t lockout = biometrics->biometricLockoutState();
            // The states 0 and 1 leave the passcode away, and so does a device without fingerprint
            // capability. Any other state with the capability enabled brings it up.
            showPasscode =
                biometrics->hasBiometricAuthenticationCapabilityEnabled() && lockout != 0 && lockout != 1;
        }
    } else if (noPasscodeNeeded) {
        return _finishUIUnlockFromSourceWithOptions(source, options);
    } else if (const auto legacy =
                   std::dynamic_pointer_cast<KSLockScreenViewController>(_lockScreenViewController);
               source == KSUnlockSource::Cover && legacy && legacy->lockScreenIsShowingBulletins()) {
        // Opening the cover while the legacy lock screen shows bulletins leaves them readable
        // instead of putting the passcode over them.
        showPasscode = false;
    }
    // The passcode would be pointless without a passcode set or with the user authenticated
    // already, and it must not be brought up twice. Nothing was unlocked, so the answer is false.
    if (!showPasscode || !_userAuth->hasPasscodeSet() || _userAuth->isAuthenticated() || isPasscodeVisible()) {
        return false;
    }
    if (source == KSUnlockSource::HomeButton) {
        // The passcode comes only if the press is recognized.
        if (auto recognizer =
                _lockScreenViewController->createHomeButtonShowPasscodeRecognizerForHomeButtonPress()) {
            // False although the passcode may still follow: the recognizer calls back into
            // homeButtonShowPasscodeRecognizerRequestsPasscodeUIToBeShown. A controller that gives
            // no recognizer falls through and shows the passcode at once.
            setHomeButtonShowPasscodeRecognizer(std::move(recognizer));
            return false;
        }
    }
    // True here means that the passcode is up, not that the interface is unlocked.
    // unlockWithRequestCompletion relies on this and keeps its request pending.
    return _setPasscodeVisibleAnimated(true, animatePasscode);
}

bool KSLockScreenManager::_finishUIUnlockFromSourceWithOptions(KSUnlockSource source,
                                                               const KSUIUnlockOptions&) {
    // Takes the interface from locked to unlocked. Everything that can refuse comes first, before
    // any state has changed; after setUIUnlocking there is no way back. The order then matters:
    // prepare the lock screen, flip the flag, tell the listeners, settle the request, and only at
    // the end take the lock screen away.
    KS_ASSERT_MAIN_THREAD();
    KSLogCommon().log("_finishUIUnlockFromSource: %d", KSUnlockSourceValue(source));
    // Tested again because a finished passcode or fingerprint attempt arrives here directly,
    // without passing the checks in unlockUIFromSourceWithOptions.
    if (_lockOut->isBlocked()) {
        KSLogCommon().log("Bailing out of _finishUIUnlockFromSource because the device is blocked.");
        return false;
    }
    KS_ASSERT(!_useFoyer || _userAuth->isAuthenticated(),
              "the new lock screen expects user authentication before unlock can happen");
    if (!_lockScreenViewController->canBeDeactivatedForUIUnlockFromSource(source)) {
        KSLogCommon().log("Lock screen REFUSED to be deactivated! NOT unlocking.");
        return false;
    }
    // Marks the whole stretch down to the deactivation. The matching false at the end has to be
    // reached, so no early return belongs in between.
    setUIUnlocking(true);
    _lockScreenViewController->prepareForUIUnlock();
    // Done while the interface still counts as locked, so the alerts are converted before
    // _reallySetUILocked takes the alert items out of their locked mode.
    if (const auto alertItems = KSShellServices::current().alerts().alertItemsControllerIfExists()) {
        alertItems->convertLockedAlertsToUnlockedAlerts();
    }
    // A held home button's long press is cancelled, unless its finger is what unlocked.
    const auto& homeButton = KSShellServices::current().lock().homeButtonReleaseHost();
    if (source != KSUnlockSource::Tessel && homeButton) {
        homeButton->cancelLongPress();
    }
    _setUILocked(false);
    // Auto-brightness comes back, but not for an unlock by the cover accessory.
    RWSHIDServicesAmbientLightSensorEnableAutoBrightness(source != KSUnlockSource::Cover);
    _sendUILockStateChangedNotification();
    if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists()) {
        backlight->resetIdleTimerAndUndimForSource(KSBacklightChangeSourceForUnlockSource(source));
    }
    KSShellServices::current().lock().eventObserverRegistry()->postEventToInterestedObservers(
        KSSEventObserverEventUnlocked);
    // Settles a pending request with success. Callers may report the outcome again afterwards; by
    // then the block is gone and that does nothing.
    _runUnlockActionBlock(true);
    _lockScreenViewController->finishUIUnlockFromSource(source);
    if (const auto applications = KSShellServices::current().applications().applicationControllerIfExists()) {
        // Launch alerts and the data plan alert are meant to show again after each lock, so their
        // marks are cleared for every application.
        for (const auto& application : applications->allApplications()) {
            application->network().resetLaunchAlertForType(kLaunchAlertsShownOncePerUnlock);
            application->setHasShownDataPlanAlertSinceLock(false);
        }
    }
    // Asked before the lock screen goes, because the rule of the disable assertions says yes only
    // while a lock screen is the active alert. A fingerprint unlock keeps its animation even if a
    // rule applies.
    const bool withoutAnimation =
        source != KSUnlockSource::Tessel && _autoUnlockRuleAggregator->shouldAutoUnlockForSource(source);
    // The flag has to be in place before the deactivation transition below, which it is meant for.
    _lockScreenViewController->setFlagForDeactivationSetting(
        SWSettingFlagYes, withoutAnimation ? kKSDeactivationSettingAlertDisableAnimating
                                           : kKSDeactivationSettingAlertAnimateOthersResumption);
    prepareWallpaperForUnlockedMode();
    _performLockScreenAlertDeactivationTransition();
    setUIUnlocking(false);
    return true;
}

void KSLockScreenManager::_handleExternalUIUnlock() {
    // Only the state and its notifications change here. The lock screen is not asked, not prepared
    // and not deactivated, and a pending unlock request is left as it is.
    _setUILocked(false);
    _sendUILockStateChangedNotification();
}

// MARK: Unlock requests

bool KSLockScreenManager::unlockWithRequestCompletion(const std::shared_ptr<const KSLockScreenUnlockRequest>& request,
                                                      const UnlockCompletion& completion) {
    // Serves a request made by code rather than by the user's own press. The completion tells
    // whether the request succeeded; the return value tells only whether an unlock went ahead or
    // the passcode is up. An AuthenticateOnly request from an authenticated user thus completes
    // with true but returns false.
    KS_ASSERT_MAIN_THREAD();
    KS_CONDITION_ASSERT(request != nullptr);
    const std::int32_t intent = request->intent();
    const bool authenticated = _userAuth->isAuthenticated();
    const auto complete = [&completion](bool result) {
        if (completion) {
            completion(result);
        }
    };
    const KSUnlockSource source = request->source();
    // At most one request is pending. An older one is told that it failed before this one takes
    // its place.
    _runUnlockActionBlock(false);

    if (!screenIsOn()) {
        KSLogCommon().log("[Unlock Request] Turning screen on for unlock request: %@", request);
        // The passcode is put in place, without animation, before the screen lights up, so the
        // user does not see the bare lock screen first. The intents that cannot lead to a passcode
        // only light the screen.
        if ((intent == KSLockScreenUnlockRequest::AuthenticateOnly ||
             intent == KSLockScreenUnlockRequest::AuthenticateAndDismiss) &&
            !authenticated) {
            setPasscodeVisibleAnimated(true, false);
        }
        unlockUIFromSourceWithOptions(source, {.turnOnScreenFirst = true});
    }
    // Such a request wanted no more than the lit screen, which it has by now.
    if (source == KSUnlockSource::None || intent == KSLockScreenUnlockRequest::None) {
        KSLogCommon().log("[Unlock Request] Request had no source, or didn't want to actually unlock. Succeeding.");
        complete(true);
        return false;
    }
    if (intent == KSLockScreenUnlockRequest::AuthenticateOnly && authenticated) {
        KSLogCommon().log("[Unlock Request] AuthenticateOnly specified, and we are authenticated. Succeeding.");
        complete(true);
        return false;
    }
    const bool dismisses =
        intent == KSLockScreenUnlockRequest::DismissOnly || intent == KSLockScreenUnlockRequest::AuthenticateAndDismiss;
    // DismissOnly must not lead to a passcode. Without authentication it therefore fails here,
    // before anything is stored.
    if (intent == KSLockScreenUnlockRequest::DismissOnly && !authenticated) {
        KSLogCommon().log("[Unlock Request] DismissOnly specified, but we are not authenticated. Failing.");
        complete(false);
        return false;
    }
    // Nothing is left to dismiss. An AuthenticateOnly request has its own exit above and does not
    // need an unlocked interface.
    if (dismisses && authenticated && !_isUILocked) {
        KSLogCommon().log("[Unlock Request] Dismiss specified, and we are already UI-unlocked. Succeeding.");
        complete(true);
        return false;
    }
    std::string reason;
    // Only dismissing intents are turned down here; an AuthenticateOnly request does not unlock
    // the interface and goes on.
    if (dismisses && !_canAttemptRealUIUnlockIgnoringBacklightNonsenseWithReason(&reason)) {
        KSLogCommon().log("[Unlock Request] Request to dismiss failed with reason: \"%@\". Failing.", reason);
        complete(false);
        return false;
    }

    // Both the context's action and the unlock block below may signal this sentinel, which waits
    // for one signal. The completion hears true only for a signal that has not failed and carries
    // true.
    const auto sentinel = std::make_shared<SWBlockSentinel>(1, DispatchQueue::main(),
                                                            [completion](const SWBlockSentinel::Signal& signal) {
                                                                if (completion) {
                                                                    completion(!signal.isFailed &&
                                                                               signal.context.boolValue());
                                                                }
                                                            });
    std::shared_ptr<KSLockScreenActionContext> context;
    // A context is added only if the request wants more than authentication and the lock screen
    // holds no custom context yet; one that is already there is not replaced. Without a context of
    // its own the request is answered by the block below.
    if (intent != KSLockScreenUnlockRequest::AuthenticateOnly &&
        !_lockScreenViewController->_customLockScreenActionContext()) {
        context = std::make_shared<KSLockScreenActionContext>();
        context->setIdentifier(request->name());
        context->setIntent(intent);
        context->setSource(request->source());
        context->setAction([sentinel] {
            KSLogCommon().log("[Unlock Request] Performing action!");
            sentinel->signalWithContext(true);
        });
        _lockScreenViewController->setCustomLockScreenActionContext(context);
    }
    _unlockRequest = request->copy();
    const std::weak_ptr<KSLockScreenViewControllerBase> weakController = _lockScreenViewController;
    // Waits in the manager until _runUnlockActionBlock settles the request. It captures the
    // controller weakly and the context strongly, the latter to recognize it again on failure.
    _unlockActionBlock = [sentinel, weakController, context](bool succeeded) {
        if (succeeded) {
            KSLogCommon().log("[Unlock Request] Request succeeded!");
            // With a context, success is signalled by the context's action once it is performed,
            // so signalling here as well would answer too early.
            if (!context) {
                sentinel->signalWithContext(true);
            }
            return;
        }
        KSLogCommon().log("[Unlock Request] Request failed.");
        sentinel->signalWithContext(false);
        const auto controller = weakController.lock();
        // The context is removed only if it is still this request's own. Another one set in the
        // meantime belongs to somebody else and stays.
        if (controller && context && controller->_customLockScreenActionContext() == context) {
            controller->setCustomLockScreenActionContext(nullptr);
        }
    };
    KSLogCommon().log("[Unlock Request] Attempting real unlock...");
    // True covers two cases: the unlock has finished, and the block has already run from there, or
    // the passcode is up and the block waits for its outcome.
    if (unlockUIFromSourceWithOptions(source, {})) {
        return true;
    }
    KSLogCommon().log("[Unlock Request] Attempted unlock failed :(");
    // Also reached when a recognizer is still watching a home-button press; the request fails then
    // without waiting for it. If the block has been settled already, this call does nothing.
    _runUnlockActionBlock(false);
    return false;
}

// Settles the pending request, if there is one, and can be called on every path that might end it.
// The first call decides the outcome and later ones find nothing to do. Many callers depend on
// that by reporting false during clean-up after a success has been reported.
void KSLockScreenManager::_runUnlockActionBlock(bool succeeded) {
    if (_unlockRequest) {
        // Cleared before the notification and the block, so code reacting to either sees no
        // pending request. The published state is the authentication at this moment, not the
        // outcome of the request.
        _unlockRequest.reset();
        const auto center = SystemNotificationCenter::sharedInstance();
        center->setState(kKSUserDoneWithRequestedPasscodeUINotification, _userAuth->isAuthenticated() ? 1 : 0);
        center->post(kKSUserDoneWithRequestedPasscodeUINotification);
    }
    if (_unlockActionBlock) {
        // Moved out and cleared before it runs. The block may start a new request, which stores
        // its own block; clearing afterwards would wipe that one out.
        const UnlockActionBlock block = std::move(_unlockActionBlock);
        _unlockActionBlock = nullptr;
        block(succeeded);
    }
}


// MARK: The passcode entry alert

namespace {

constexpr const char* kApplicationRequestedDeviceUnlockReason = "KSApplicationRequestedDeviceUnlock";

// The manager always runs the alert's attempts itself, so that they unlock
// and count as its own.
class KSLockScreenManagerPasscodeEntryDelegate final : public KSPasscodeEntryAlertViewControllerDelegate {
public:
    explicit KSLockScreenManagerPasscodeEntryDelegate(const std::shared_ptr<KSLockScreenManager>& manager)
        : _manager(manager) {}

    bool passcodeEntryAlertViewControllerAuthenticatePasscode(KSPasscodeEntryAlertViewController&,
                                                              const std::optional<std::string>& passcode,
                                                              const Outcome& outcome) override {
        // False tells the alert that nobody took the attempt, so the outcome will not be called
        // from here.
        const auto manager = _manager.lock();
        if (!manager) {
            return false;
        }
        // No value at all means a fingerprint attempt. An empty string is still a passcode
        // attempt.
        if (passcode) {
            manager->attemptUnlockWithPasscodeCompletion(*passcode, outcome);
        } else {
            manager->attemptUnlockWithTesselCompletion(outcome);
        }
        return true;
    }
    void passcodeEntryAlertViewControllerWantsEmergencyCall(KSPasscodeEntryAlertViewController&) override {
        if (const auto manager = _manager.lock()) {
            manager->passcodeEntryAlertWantsEmergencyCall();
        }
    }

private:
    std::weak_ptr<KSLockScreenManager> _manager;
};

} // namespace

// MARK: The passcode

bool KSLockScreenManager::_setPasscodeVisibleAnimated(bool visible, bool animated) {
    // Shows or hides the passcode wherever it belongs: on the lock screen itself or in a separate
    // entry alert above whatever is active. Hiding also gives up a pending request. For showing,
    // false means that unlocking is disabled; true also covers a device without a passcode, where
    // nothing is shown and the request succeeds at once.
    KS_ASSERT_MAIN_THREAD();
    if (!visible) {
        setBiometricAutoUnlockingDisabledForReason(false, kApplicationRequestedDeviceUnlockReason);
        // The member is emptied and the observer removed before the alert goes. Otherwise its
        // deactivation would come back through alertDidDeactivate and repeat the clean-up.
        if (const auto entry = std::move(_passcodeEntryController)) {
            _passcodeEntryController = nullptr;
            entry->removeObserver(_alertObserver);
            KSWorkspaceDeactivateAlert(entry);
        } else {
            _lockScreenViewController->setPasscodeLockVisibleAnimated(false, animated);
        }
        // Hiding counts as a cancel. After a successful attempt the request has been settled
        // before the passcode is hidden, so this false does not reach the requester.
        _runUnlockActionBlock(false);
        return true;
    }
    if (_isUnlockDisabled()) {
        return false;
    }
    // Without a passcode there is nothing to enter, and a pending request is fulfilled.
    if (!_userAuth->hasPasscodeSet()) {
        _runUnlockActionBlock(true);
        return true;
    }
    // While the passcode is wanted, fingerprints do not unlock on their own. Every way the
    // passcode goes must release this same reason, both the hiding above and the alert going away
    // by itself.
    setBiometricAutoUnlockingDisabledForReason(true, kApplicationRequestedDeviceUnlockReason);
    const std::optional<KSUnlockSource> requestSource =
        _unlockRequest ? std::optional(_unlockRequest->source()) : std::nullopt;
    // Requests from these sources do not start at the lock screen, so they get the separate alert
    // even while the lock screen is on top.
    const bool fromElsewhere = requestSource == KSUnlockSource::Workspace ||
                               requestSource == KSUnlockSource::DaemonRequestWithPasscode ||
                               requestSource == KSUnlockSource::NotificationCenter;
    // On top: the lock screen is the active alert, or no alert is up while its activation is still queued.
    const auto activeAlert = KSWorkspaceActiveAlert();
    const bool lockScreenOnTop = !activeAlert || activeAlert == _lockScreenViewController;
    // Four conditions put the passcode on the lock screen itself. The last one separates the two
    // lock screens: the cover takes it with a request pending, while the legacy one takes it only
    // for an ordinary unlock and leaves every pending request to the alert.
    if (_isUILocked && lockScreenOnTop && !fromElsewhere && (_useFoyer || _pendingIntent() == 0)) {
        _lockScreenViewController->setPasscodeLockVisibleAnimated(true, animated);
        // A screen still fading in must not leave its copy of the date over the passcode page.
        if (const auto fade = KSShellServices::current().lock().screenFadeAnimationControllerIfExists()) {
            fade->dropFakeDateView();
        }
        return true;
    }
    // An alert that is still there is used again and only activated once more, so the settings
    // below belong to its first showing.
    if (!_passcodeEntryController) {
        _passcodeEntryController = std::make_shared<KSPasscodeEntryAlertViewController>();
        if (!_passcodeEntryDelegate) {
            _passcodeEntryDelegate =
                std::make_shared<KSLockScreenManagerPasscodeEntryDelegate>(sharedFromThis<KSLockScreenManager>());
        }
        _passcodeEntryController->setDelegate(_passcodeEntryDelegate);
        _passcodeEntryController->addObserver(_alertObserver);
        _passcodeEntryController->setFlagForActivationSetting(SWSettingFlagYes,
                                                              kKSAppActivationSettingAnimateOthersSuspension);
        _passcodeEntryController->setWantsToHandleItsOwnAnimation(false);
        _passcodeEntryController->setAnimatePasscodePresentation(animated);
        // The emergency button appears for an ordinary unlock or one that also dismisses the lock
        // screen, not for a request that only wants the user authenticated. It also needs
        // telephony that supports emergency calls.
        if (!_unlockRequest || _pendingIntent() == KSLockScreenUnlockRequest::AuthenticateAndDismiss) {
            const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
            _passcodeEntryController->setShowEmergencyCallButton(telephony && telephony->emergencyCallSupported());
        }
    }
    KSWorkspaceActivateAlert(_passcodeEntryController);
    return true;
}

// One observer watches both alerts, so the alert itself tells which case it is. For the lock
// screen only the wallpaper's orientation source changes; anything else is handed on, and the cast
// gives nullptr for alerts of another type.
void KSLockScreenManager::alertDidDeactivate(const std::shared_ptr<KSAlert>& alert) {
    if (alert && alert == _lockScreenViewController) {
        // The wallpaper follows the interface again.
        const auto& host = KSShellServices::current().base().windowHost();
        KSShellServices::current()
            .wallpaper().wallpaperController()
            ->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(
                KSWallpaperOrientationSource::Default,
                static_cast<std::int64_t>(host ? host->activeInterfaceOrientation()
                                                      : TKInterfaceOrientation::Portrait),
                false);
        return;
    }
    _passcodeEntryAlertDidDeactivate(std::dynamic_pointer_cast<KSPasscodeEntryAlertViewController>(alert));
}

void KSLockScreenManager::_passcodeEntryAlertDidDeactivate(
    const std::shared_ptr<KSPasscodeEntryAlertViewController>& alert) {
    // An alert that the manager has already let go of, or a replaced one, must not end the request
    // of the current one.
    if (!alert || alert != _passcodeEntryController) {
        return;
    }
    // Gone without the manager asking (a success dismisses it, so does a cancel).
    _passcodeEntryController->removeObserver(_alertObserver);
    _passcodeEntryController = nullptr;
    setBiometricAutoUnlockingDisabledForReason(false, kApplicationRequestedDeviceUnlockReason);
    // Tells a requester that the user cancelled. After a success the request is settled already
    // and this has no effect.
    _runUnlockActionBlock(false);
}

void KSLockScreenManager::passcodeEntryAlertWantsEmergencyCall() {
    // The passcode goes first, so the dialer comes up over the lock screen and not beneath the
    // entry alert.
    setPasscodeVisibleAnimated(false, true);
    _lockScreenViewController->launchEmergencyDialer();
}

// MARK: Attempts

bool KSLockScreenManager::_attemptFinishesUIUnlock() const {
    // An attempt without a pending request is the user unlocking the device, so it goes through to
    // the interface. With an AuthenticateOnly request the attempt proves who the user is and
    // leaves the lock screen in place.
    return _pendingIntent() == 0 || _pendingIntent() == KSLockScreenUnlockRequest::AuthenticateAndDismiss;
}

void KSLockScreenManager::attemptUnlockWithPasscodeCompletion(const std::string& passcode,
                                                              AttemptCompletion completion) {
    // Whether to finish the unlock is settled now, from the request pending when the attempt
    // starts, and is carried along to its outcome.
    _attemptUnlockWithPasscodeTesselFinishUIUnlock(passcode, false, _attemptFinishesUIUnlock(), std::move(completion));
}

void KSLockScreenManager::attemptUnlockWithTesselCompletion(AttemptCompletion completion) {
    _attemptUnlockWithPasscodeTesselFinishUIUnlock(std::string(), true, _attemptFinishesUIUnlock(),
                                                   std::move(completion));
}

void KSLockScreenManager::setBiometricAutoUnlockingDisabledForReason(bool disabled, const std::string& reason) {
    KS_PARAMETER_ASSERT(!reason.empty());
    // The reason is recorded twice. The set works without a coordinator, and the table below holds
    // the coordinator's own assertion. Both must be changed together, or the two would disagree
    // about whether auto-unlock is off.
    if (disabled) {
        _biometricAutoUnlockDisabledReasons.insert(reason);
    } else {
        _biometricAutoUnlockDisabledReasons.erase(reason);
    }
    _setTesselDisabledForReason(_tesselAutoUnlockDisabledAssertions,
                                &KSLockScreenTesselCoordinator::acquireDisableAutoUnlockAssertionForReason, disabled,
                                reason);
}

bool KSLockScreenManager::_attemptUnlockWithPasscodeTesselFinishUIUnlock(const std::string& passcode, bool tessel,
                                                                         bool finishUIUnlock,
                                                                         AttemptCompletion completion) {
    // The common path of passcode and fingerprint attempts. It only submits the attempt: true
    // means submitted, and the outcome comes through the completion. The handler then does one of
    // four things: leaves a success to the car display's prompt, finishes the unlock, records the
    // authentication without unlocking, or takes the passcode away if the failure has blocked the
    // device.
    KS_ASSERT_MAIN_THREAD();
    // An unlocked interface still accepts an attempt when a request is pending, as for an
    // application that only wants the user authenticated.
    if (!_isUILocked && !_unlockRequest) {
        KSLogCommon().log("Not locked so not unlocking");
        if (completion) {
            completion(false);
        }
        return false;
    }
    // The car display's connection prompt waits for the attempt's outcome.
    if (const auto corvid = KSShellServices::current().car().corvidUnlockAttemptHandlerIfExists()) {
        corvid->prepareToHandleUnlockAttempt();
    }
    // Captured by the handler, so it lasts until the outcome has been dealt with.
    const auto attemptAssertion = std::make_shared<KSFAuthenticationAssertion>(
        "UI unlock attempt", KSFAuthenticationAssertion::UnlockAttempt, _userAuth);
    // 1 marks an attempt made for a process that asked for authentication only; everything else is
    // 0.
    const KSFAuthenticationRequest::Source requestSource =
        _unlockRequest && _unlockRequest->process() && _unlockRequest->intent() == KSLockScreenUnlockRequest::AuthenticateOnly
            ? 1
            : 0;
    const std::weak_ptr<KSLockScreenManager> weakSelf = sharedFromThis<KSLockScreenManager>();
    auto handler = [weakSelf, tessel, finishUIUnlock, attemptAssertion,
                    completion = std::move(completion)](bool success) {
        const auto self = weakSelf.lock();
        // The manager went away during the attempt. The assertion still has to end and the caller
        // still gets the real outcome; only the unlock itself is left out.
        if (!self) {
            attemptAssertion->invalidate();
            if (completion) {
                completion(success);
            }
            return;
        }
        KSLogCommon().log("Unlock attempt succeeded: %@", success ? "yes" : "no");
        const auto corvid = KSShellServices::current().car().corvidUnlockAttemptHandlerIfExists();
        if (success && corvid && corvid->handleUnlockAttempt()) {
            // The car display's prompt takes the attempt over.
            KSLogCommon().log("Ignoring unlock attempt due to corvid activation");
            // The pending request fails although the passcode was right, because no unlock
            // follows. The completion below still reports the success.
            self->_runUnlockActionBlock(false);
        } else if (success && finishUIUnlock) {
            KSWorkspaceClearInterruptedByPhoneFlag();
            const bool unlocked = self->_finishUIUnlockFromSourceWithOptions(
                tessel ? KSUnlockSource::Tessel : KSUnlockSource::Passcode, {});
            // If the unlock went through, the request was settled inside it and this does nothing.
            // It matters when the unlock was refused: the requester then hears false.
            self->_runUnlockActionBlock(unlocked);
            // The user has proved who they are, which lifts the limits of a remote lock even if
            // the lock screen refused to go.
            self->_lockFeaturesForRemoteLock(false);
            if (self->_passcodeEntryController) {
                self->setPasscodeVisibleAnimated(false, true);
            }
        } else if (success) {
            // Authenticated without unlocking: the assertion is taken so that the authentication
            // lasts, then the request is settled as a success. Hiding the passcode must come last,
            // since hiding reports a failure to a request still pending.
            self->_createAuthenticationAssertion();
            self->_runUnlockActionBlock(true);
            self->setPasscodeVisibleAnimated(false, true);
        } else if (self->_lockOut->isBlocked()) {
            const auto legacy = std::dynamic_pointer_cast<KSLockScreenViewController>(self->_lockScreenViewController);
            // Nothing can be entered on a blocked device, so the passcode leaves the lock screen.
            // Only the legacy lock screen may ask for this without animation. A failure that does
            // not block the device leaves the passcode up for another try.
            self->_lockScreenViewController->setPasscodeLockVisibleAnimated(
                false, !legacy || legacy->wantsToAnimateFromPasscodeLockOnFailedPasscodeAttemptAndBlocked());
        }
        // Ends the attempt after the branches above, so a success has had the chance to take the
        // longer-lasting "UI unlocked" assertion first.
        attemptAssertion->invalidate();
        if (completion) {
            completion(success);
        }
    };
    _userAuth->processAuthenticationRequest(
        tessel ? KSFAuthenticationRequest::forTesselWithSource(requestSource, std::move(handler))
               : KSFAuthenticationRequest::forPasscode(passcode, requestSource, std::move(handler)));
    return true;
}

bool KSLockScreenManager::tesselCoordinatorRequestsUnlockWithIntent(std::int32_t intent) {
    // Answers whether an attempt was started, not whether it succeeded. An unlocked interface or
    // any reason against auto-unlocking turns the fingerprint down.
    if (!_isUILocked) {
        return false;
    }
    if (isBiometricAutoUnlockingDisabled()) {
        KSLogCommon().log("Bio unlock request denied because biometric auto-unlocking is disabled.");
        return false;
    }
    // With the assistant over the lock screen, for example, the finger still authenticates, but
    // the lock screen beneath is not dismissed.
    if (intent == KSLockScreenUnlockRequest::AuthenticateAndDismiss && !isLockScreenVisible()) {
        KSLogCommon().log("Bio authentication request to dismiss denied because the lock-screen isn't currently "
                          "visible -> swizzling unlock intent to authenticate only.");
        intent = KSLockScreenUnlockRequest::AuthenticateOnly;
    }
    KSFAuthenticationAssertion bioAssertion("Bio authentication attempt", KSFAuthenticationAssertion::UnlockAttempt,
                                            _userAuth);
    // The local assertion above covers the submission and ends when this method returns; the
    // attempt holds its own until the outcome.
    return _attemptUnlockWithPasscodeTesselFinishUIUnlock(std::string(), true,
                                                          intent == KSLockScreenUnlockRequest::AuthenticateAndDismiss);
}

bool KSLockScreenManager::tesselCoordinatorRequestsAuthenticationFeedback(
    const std::shared_ptr<const KSAuthenticationFeedback>& feedback) {
    // While the passcode is up, or with the lock screen out of sight, the feedback is declined and
    // the coordinator is told so.
    if (!isLockScreenVisible() || isPasscodeVisible()) {
        return false;
    }
    _handleAuthenticationFeedback(feedback);
    return true;
}

void KSLockScreenManager::_handleAuthenticationFeedback(const std::shared_ptr<const KSAuthenticationFeedback>& feedback) {
    KS_PARAMETER_ASSERT(feedback);
    if (feedback->vibrate()) {
        KSShellServices::current().backlight().soundController()->playSoundWithDefaultEnvironment(
            KSUISound::soundWithFeedbackEventType(feedback->result() == KSAuthenticationFeedback::Success
                                                      ? kFeedbackEventSuccess
                                                      : kFeedbackEventFailure));
    }
    if (feedback->jiggleLock()) {
        TKStatusBar::applicationStatusBar().jiggleLockIcon();
    }
    const auto notificationCenter = KSWorkspaceNotificationsIfMade();
    const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists();
    // The passcode must not come up underneath the notification centre or the control centre. On a
    // dark screen it is put in place without animation.
    if (feedback->showPasscode() && isLockScreenVisible() &&
        !(notificationCenter && notificationCenter->isNotificationCenterVisible()) &&
        !(controlCenter && controlCenter->isVisible())) {
        setPasscodeVisibleAnimated(true, screenIsOn());
    }
}

// MARK: Calls and relock

bool KSLockScreenManager::_shouldLockAfterEndingTelephonyCall() const {
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    const auto calls = RadlCallCenter::sharedInstanceIfExists();
    // The button goes to the call only if the call runs on this device and the user is on the home
    // screen or no alert is active. With another alert in front, the interface locks and the call
    // goes on.
    return telephony && telephony->inCall() && calls && calls->anyCallIsEndpointOnCurrentDevice() &&
           (KSWorkspaceIsHomeScreenVisible() || !KSWorkspaceActiveAlert());
}

bool KSLockScreenManager::_shouldLockAfterEndingVidlinkCall() const {
    const auto conference = KSShellServices::current().telephony().conferenceManager();
    const auto pip = KSShellServices::current().multitasking().pictureInPictureUnderLockIfExists();
    // An invitation still waiting, or a call moved to the picture-in-picture window, does not hold
    // the lock back.
    return conference->inVidlink() && (KSWorkspaceIsHomeScreenVisible() || !KSWorkspaceActiveAlert()) &&
           !conference->vidlinkInvitationExists() && !(pip && pip->isPictureInPictureWindowVisible());
}

void KSLockScreenManager::_relockUIForButtonPressAfterCall(bool forButtonPress, bool afterCall) {
    // Handles a lock request for an interface that is locked already. With the separate passcode
    // alert up, that alert goes and nothing else happens: the screen stays on and the
    // authentication is kept.
    if (_passcodeEntryController) {
        // The press only takes the passcode away.
        setPasscodeVisibleAnimated(false, true);
        return;
    }
    Value::Dictionary userInfo;
    userInfo["ForButtonPress"] = forButtonPress;
    userInfo["AfterCall"] = afterCall;
    NotificationCenter::defaultCenter()->post(std::string(kRelockedNotification), sharedFromThis<KSLockScreenManager>(),
                                              Value(std::move(userInfo)));
    const auto remote = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(KSWorkspaceActiveAlert());
    // Of the remote alerts, only those that say they end with a lock are dismissed.
    if (remote && remote->dismissOnUILock()) {
        remote->dismissAlert();
    }
    _lockScreenViewController->setInScreenOffMode(true);
    if (_userAuth->hasPasscodeSet()) {
        // From here on the passcode is needed again, even if the user had authenticated on the
        // lock screen without leaving it.
        _userAuth->revokeAuthenticationIfNecessaryForPublicReason("Lock button");
    }
    if (_isInLostMode) {
        // A lost device shows the lost-mode plug-in again after every relock.
        enableLostModePlugin();
    }
}

// MARK: Keys

bool KSLockScreenManager::handleKeyHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event) {
    // Looks at key presses and leaves the event to others: the result is false even if the press
    // started an unlock. Releases, other event sources and a blocked device are passed over.
    if (event &&
        (event->source() == kRWSHIDEventSourceKeyboard || event->source() == kRWSHIDEventSourceKeyboardAccessory) &&
        event->isDown() && isLockScreenActive() && !_lockOut->isBlocked() && _shouldUnlockUIOnKeyDownEvent()) {
        unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {});
    }
    return false;
}

bool KSLockScreenManager::_shouldUnlockUIOnKeyDownEvent() const {
    // Typing into a text field is no request to unlock.
    const auto windows = TKWindowList::sharedInstanceIfExists();
    const auto keyWindow = windows ? windows->keyWindow() : nullptr;
    if (keyWindow && keyWindow->firstResponder()) {
        return false;
    }
    const auto& overlays = KSShellServices::current().lock().lockScreenOverlaysHost();
    const auto notificationCenter = KSWorkspaceNotificationsIfMade();
    const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists();
    const auto sheets = KSShellServices::current().scenes().sheetControllerIfExists();
    const auto& host = KSShellServices::current().workspace().presentationHost();
    const auto modalAlerts = host ? host->modalAlertPresentationCoordinator() : nullptr;
    // A key may be meant for whatever lies over the lock screen, so any of these in front stops it
    // from unlocking. If none is, the lock-screen controller decides.
    if ((overlays && overlays->isShowingModalBanner()) ||
        (notificationCenter && notificationCenter->isNotificationCenterVisible()) ||
        (controlCenter && controlCenter->isVisible()) || (sheets && sheets->applicationForTopSheet()) ||
        !_isUILocked || (modalAlerts && modalAlerts->isShowingSystemModalAlert()) || assistantIsVisible()) {
        return false;
    }
    return _lockScreenViewController->shouldUnlockUIOnKeyDownEvent();
}

// MARK: Remote lock and lost mode

void KSLockScreenManager::remoteLock(bool limitFeatures) {
    // The limits are lifted again when the user authenticates to unlock, so without a passcode
    // they are not imposed in the first place.
    if (limitFeatures && _userAuth->hasPasscodeSet()) {
        _lockFeaturesForRemoteLock(true);
    }
    lockUIFromSourceWithOptions(KSLockSource::RemoteLock, forcedAutomaticLockOptions());
}

void KSLockScreenManager::_lockFeaturesForRemoteLock(bool lockFeatures) {
    // Stored in the defaults, where it can be read later, and then announced to listeners that are
    // already running.
    KSShellServices::current().base().localDefaults()->lockScreenDefaults()->setLimitFeaturesForRemoteLock(
        lockFeatures);
    Value::Dictionary userInfo;
    userInfo[std::string(kKSNotificationKeyState)] = lockFeatures;
    NotificationCenter::defaultCenter()->post(std::string(KSFeaturesShouldBeLockedForRemoteLockNotification), nullptr,
                                              Value(std::move(userInfo)));
}

void KSLockScreenManager::_lostModeChanged() {
    // The notification only says that something changed; the service is asked for the present
    // state. Both branches do nothing if the manager is already in that state.
    if (DeviceFindingService::sharedInstance()->isLostModeActive()) {
        KSLogCommon().log("Lost mode is active after receiving lost mode change notification");
        activateLostModeForRemoteLock(true);
    } else {
        KSLogCommon().log("Lost mode is not active after receiving lost mode change notification");
        exitLostModeIfNecessaryFromRemoteRequest(true);
    }
}

void KSLockScreenManager::activateLostModeForRemoteLock(bool terminateApplications) {
    if (_isInLostMode) {
        return;
    }
    // Set before the steps below, because enableLostModePlugin refuses to act without it.
    _isInLostMode = true;
    if (const auto sessions = KSShellServices::current().update().userSessionControllerIfExists();
        sessions && sessions->canLogout()) {
        // The login window takes over.
        sessions->logout();
        return;
    }
    _lockScreenViewController->prepareToEnterLostMode();
    if (const auto media = KSShellServices::current().statusBar().mediaControllerIfExists()) {
        media->stop();
    }
    if (const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists()) {
        telephony->disconnectAllCalls();
    }
    KSShellServices::current().telephony().conferenceManager()->endVidlink();
    const auto lockScreenDefaults = KSShellServices::current().base().localDefaults()->lockScreenDefaults();
    if (_useFoyer && lockScreenDefaults->lostModeDisableFoyer()) {
        // The legacy lock screen shows a lost device; the lock screen is chosen at launch.
        lockScreenDefaults->setUseFoyer(false);
        KSLockScreenSettings::restartKestrine();
    }
    // Locking comes before the passcode is hidden and the plug-in enabled, since the plug-in is
    // shown by the lock screen.
    if (!_isUILocked) {
        lockUIFromSourceWithOptions(KSLockSource::LostMode, forcedAutomaticLockOptions());
    }
    setPasscodeVisibleAnimated(false, true);
    enableLostModePlugin();
    // Alert items wait and the bulletin window counts as busy under reasons that
    // exitLostModeIfNecessaryFromRemoteRequest releases. Both sides must keep using the same
    // constants.
    KSShellServices::current().alerts().alertItemsController()->setForceAlertsToPendForReason(
        true, std::string(kPendAlertsForLostModeReason));
    if (const auto& overlays = KSShellServices::current().lock().lockScreenOverlaysHost()) {
        overlays->setBulletinWindowBusyForReason(true, std::string(kBusyForLostModeReason));
        overlays->dismissNotificationCenterForLock();
    }
    if (terminateApplications) {
        KSWorkspaceTerminateAllApps(WKSApplicationTerminationReason::System, false, "entering lost mode", nullptr);
    }
}

void KSLockScreenManager::exitLostModeIfNecessaryFromRemoteRequest(bool fromRemote) {
    if (!_isInLostMode) {
        return;
    }
    // Cleared first. Telling the service below may bring back a change notification, and that then
    // finds lost mode already over.
    _isInLostMode = false;
    if (fromRemote) {
        // A remote end also lifts the feature limits. When the owner authenticates on the device,
        // the unlock attempt's handler lifts them.
        _lockFeaturesForRemoteLock(false);
    } else {
        // The owner proved who they are on the device: the service lets the device go.
        DeviceFindingService::sharedInstance()->setLostModeActive(false);
    }
    KSShellServices::current().alerts().alertItemsController()->setForceAlertsToPendForReason(
        false, std::string(kPendAlertsForLostModeReason));
    if (const auto& overlays = KSShellServices::current().lock().lockScreenOverlaysHost()) {
        overlays->setBulletinWindowBusyForReason(false, std::string(kBusyForLostModeReason));
    }
    _lockScreenViewController->noteExitingLostMode();
}

void KSLockScreenManager::enableLostModePlugin() {
    if (!_isInLostMode) {
        KSLogCommon().log("We wanted to enable the lost mode plugin but we don't think we're in lost mode.");
        return;
    }
    const std::weak_ptr<KSLockScreenViewControllerBase> weakController = _lockScreenViewController;
    // The plug-in is enabled only in the completion, after the passcode has gone, so the two do
    // not compete for the lock screen.
    _lockScreenViewController->setPasscodeLockVisibleAnimatedCompletion(false, false, [weakController] {
        KSLogCommon().log("Enabling lost mode plugin since we are in lost mode.");
        if (const auto controller = weakController.lock())
            controller->enableLockScreenPluginWithContext(
                KSLockScreenPluginContext::contextWithName(KSLockScreenPluginManager::kLostModePluginName));
    });
}

// MARK: Description

std::string KSLockScreenManager::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendBoolWithName(_isUILocked, "UI Locked");
    builder.appendBoolWithName(_allowDisablePasscodeLockAssertion, "Allows DisablePasscodeLockAssertion");
    builder.appendBoolWithName(_allowUILockUnlock, "Allow Locking/Unlocking");
    // Mentioned only while it is true, so its absence from the text means that the manager is not
    // in lost mode.
    if (_isInLostMode) {
        builder.appendBoolWithName(true, "inLostMode");
    }
    builder.appendObjectWithName(_tesselCoordinator, "tesselCoordinator");
    builder.appendObjectWithName(_lockScreenViewController, "lockScreenViewController");
    return builder.build();
}
