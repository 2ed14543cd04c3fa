#pragma once

#include "base/KSFeatureNotifications.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "cover/KSWallpaperColorProvider.h"
#include "foundation/Object.h"
#include "foundation/Value.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "workspace/KSLockSource.h"
#include "wallpaper/KSWallpaperObserver.h"
#include "workspace/KSUILockOptions.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

class KSLockScreenAutoUnlockAggregateRule;
class KSLockScreenDisableAssertion;
class KSLockScreenDisabledAssertionManager;
class KSLiftToWakeManager;

class KSAuthenticationFeedback;
class KSLockScreenTesselCoordinator;
class KSLockScreenTesselCoordinatorDelegate;
class SWSimpleAssertion;
class SWStateCaptureHandle;
class KSFAuthenticationAssertion;
class KSAlertingNotificationDestination;
class KSFoyerOutsidePartyRegistry;
class KSFoyerViewControllerDelegate;
class KSFoyerViewController;
class KSFLockOutStatusProvider;
class KSHomeButtonShowPasscodeRecognizer;
class KSHomeButtonShowPasscodeRecognizerDelegate;
class KSLockScreenUnlockRequest;
class KSLockScreenViewControllerBase;
class KSPasscodeEntryAlertViewController;
class KSPasscodeEntryAlertViewControllerDelegate;
class KSAlert;
class KSAlertObserver;
class KSWorkspaceTransitionRequest;
class Notification;
class RWSHIDEvent;

// Posted (no object) by the lock screen when it dims.
inline constexpr std::string_view KSLockScreenDimmedNotification = "KSLockScreenDimmedNotification";
// The keyboards are held off under this reason from a lock over two or more
// foreground applications until the applications come back unlocked.
inline constexpr std::string_view KSSuppressKeyboardForUILock = "KSSuppressKeyboardForUILock";
// Posted system-wide by the settings when the other lock screen is chosen: the shell relaunches.
inline constexpr std::string_view KSToggleLockScreenNotification = "com.orvane.kestrine.toggleLockScreen";

// The one object that knows whether the shell's UI is locked. It owns the
// lock bit, decides which lock and unlock requests are honoured, tells the
// rest of the system of every change in a fixed order, and drives the one
// lock-screen controller of the process, which it puts on screen as the main
// workspace's alert when the UI locks and takes down when it unlocks. Every unlock goes through the
// unlock path (`unlockUIFromSourceWithOptions`) or a judged passcode or
// fingerprint attempt; nothing clears the bit without the user being
// authenticated or needing no passcode. Before the start-up transition
// begins, every lock and unlock request is ignored. Made on first use; main
// thread only.
class KSLockScreenManager final : public Object,
                                  public KSWallpaperColorProvider,
                                  public KSWallpaperObserver,
                                  public KSFPrivateAuthenticationObserver {
public:
    // Receives whether the UI is unlocked (unlock requests) or locked (locks).
    using UnlockCompletion = std::function<void(bool unlocked)>;
    using LockCompletion = std::function<void(bool locked)>;
    using UnlockActionBlock = std::function<void(bool succeeded)>;

    // Made and set up in one call, its observers started.
    static std::shared_ptr<KSLockScreenManager> create();
    // Use create().
    KSLockScreenManager();
    ~KSLockScreenManager() override;

    // State.
    bool isUILocked() const { return _isUILocked; }
    bool isWaitingToLockUI() const { return _isWaitingToLockUI; }
    bool isUIUnlocking() const { return _uiUnlocking; }
    void setUIUnlocking(bool unlocking) { _uiUnlocking = unlocking; }
    // Whether the UI has been locked at any time in this process.
    bool hasUIEverBeenLocked() const { return _uiHasBeenLockedOnce; }
    // Whether the device is in lost mode; it stays behind the lock screen.
    bool isInLostMode() const { return _isInLostMode; }
    // The lost state the device-finding service kept, taken at start-up.
    void setInLostMode(bool inLostMode) { _isInLostMode = inLostMode; }
    // The lock screen's controller; made with the manager, never replaced.
    const std::shared_ptr<KSLockScreenViewControllerBase>& lockScreenViewController() const {
        return _lockScreenViewController;
    }
    // The main workspace's active alert is the lock-screen controller.
    bool isLockScreenActive() const;
    // Active, and the voice assistant is not over it.
    bool isLockScreenVisible() const;
    // The lock-screen controller when it is the cover's root controller, else nullptr.
    std::shared_ptr<KSFoyerViewController> foyerViewController() const;
    // The cover's registry of outside parties (kept alive with the cover); nullptr without the cover.
    std::shared_ptr<KSFoyerOutsidePartyRegistry> foyerOutsideParties() const;
    // The cover's notification destination; nullptr without the cover.
    std::shared_ptr<KSAlertingNotificationDestination> notificationDestination() const;
    bool shouldHandlePocketStateChanges() const { return _isUILocked; }
    // Not locked, or a passcode is set and the user is authenticated.
    bool shouldPlayLockSound() const;
    bool isPasscodeVisible() const;
    const std::shared_ptr<KSFLockOutStatusProvider>& _lockOutController() const { return _lockOut; }
    void _setLockOutController(std::shared_ptr<KSFLockOutStatusProvider> controller) {
        _lockOut = std::move(controller);
    }
    const std::shared_ptr<KSFUserAuthenticationController>& _userAuthController() const { return _userAuth; }

    // Start-up: before "will begin" every lock and unlock is ignored.
    void _noteStartupTransitionWillBegin() { _allowUILockUnlock = true; }
    void noteStartupTransitionDidBegin();

    // Locking. A relockable source (the lock button, the keyboard, lift to
    // wake, the idle timer) relocks an already locked UI; the cover, the
    // notification centre and plug-ins always lock; any other source locks
    // only when the options force it. `completion` (may be
    // empty) hears whether the UI is locked.
    void lockUIFromSourceWithOptions(KSLockSource source, const KSUILockOptions& options);
    void lockUIFromSourceWithOptionsCompletion(KSLockSource source, const KSUILockOptions& options,
                                               const LockCompletion& completion);
    // true when the UI was unlocked or the passcode was put up for it.
    bool unlockUIFromSourceWithOptions(KSUnlockSource source, const KSUIUnlockOptions& options);
    bool startUIUnlockFromSourceWithOptions(KSUnlockSource source, const KSUIUnlockOptions& options) {
        return unlockUIFromSourceWithOptions(source, options);
    }

    // Unlock requests: true when a real attempt started and is pending;
    // `completion` (may be empty) is called exactly once.
    bool unlockWithRequestCompletion(const std::shared_ptr<const KSLockScreenUnlockRequest>& request,
                                     const UnlockCompletion& completion);
    const std::shared_ptr<KSLockScreenUnlockRequest>& pendingUnlockRequest() const { return _unlockRequest; }

    // The passcode.
    void setPasscodeVisibleAnimated(bool visible, bool animated) { _setPasscodeVisibleAnimated(visible, animated); }
    // The passcode entry alert: the passcode asked for outside the lock
    // screen (the UI unlocked, another alert on top, or a request from
    // elsewhere). Exists while shown.
    bool isPasscodeEntryAlertVisible() const { return _passcodeEntryController != nullptr; }
    const std::shared_ptr<KSPasscodeEntryAlertViewController>& passcodeEntryController() const {
        return _passcodeEntryController;
    }
    // The lock screen went (the wallpaper follows the interface again), or the passcode entry alert did.
    void alertDidDeactivate(const std::shared_ptr<KSAlert>& alert);

    // Attempts. A passcode attempt (an empty passcode is a wrong one), or a
    // fingerprint attempt, judged by the device. Both finish the UI unlock
    // when no request is pending or the pending one's intent is 3. The
    // completion (may be empty) hears once whether the attempt succeeded,
    // after the manager has acted on it; an attempt that cannot be made (the
    // UI is not locked and nothing asks) fails.
    using AttemptCompletion = std::function<void(bool success)>;
    void attemptUnlockWithPasscode(const std::string& passcode) { attemptUnlockWithPasscodeCompletion(passcode, {}); }
    void attemptUnlockWithPasscodeCompletion(const std::string& passcode, AttemptCompletion completion);
    void attemptUnlockWithTessel() { attemptUnlockWithTesselCompletion({}); }
    void attemptUnlockWithTesselCompletion(AttemptCompletion completion);
    bool _attemptUnlockWithPasscodeTesselFinishUIUnlock(const std::string& passcode, bool tessel,
                                                        bool finishUIUnlock, AttemptCompletion completion = {});
    // Lock-screen disable assertions register here while they live; with
    // one held and the lock screen up, every unlock skips the lock screen.
    void addLockScreenDisableAssertion(const KSLockScreenDisableAssertion* assertion);
    void removeLockScreenDisableAssertion(const KSLockScreenDisableAssertion* assertion);
    bool isLockScreenDisabledForAssertion() const;
    // Whether an unlock from the source skips the lock screen: the user is
    // authenticated, no restore or reset runs, and a disable assertion or
    // the lock-screen controller's own rule allows it.
    const std::shared_ptr<KSLockScreenAutoUnlockAggregateRule>& autoUnlockRuleAggregator() const {
        return _autoUnlockRuleAggregator;
    }
    // Fingerprint auto-unlock stays off while any reason (which must not be
    // empty) holds it off; true adds the reason, false drops it.
    void setBiometricAutoUnlockingDisabledForReason(bool disabled, const std::string& reason);
    bool isBiometricAutoUnlockingDisabled() const { return !_biometricAutoUnlockDisabledReasons.empty(); }
    // From the fingerprint coordinator.
    bool tesselCoordinatorRequestsUnlockWithIntent(std::int32_t intent);
    bool tesselCoordinatorRequestsAuthenticationFeedback(const std::shared_ptr<const KSAuthenticationFeedback>& feedback);
    // The fingerprint coordinator, made with the manager: the sensor's events
    // reach the lock-screen controller through it, and its requests come back here.
    const std::shared_ptr<KSLockScreenTesselCoordinator>& tesselCoordinator() const { return _tesselCoordinator; }
    // Lights the lock screen when the device is raised, made with the manager.
    const std::shared_ptr<KSLiftToWakeManager>& liftToWakeManager() const { return _liftToWakeManager; }
    void _setLiftToWakeManager(std::shared_ptr<KSLiftToWakeManager> manager) { _liftToWakeManager = std::move(manager); }
    // Holds fingerprint unlocking off (true) for a reason of the services' clients, or lets it go again.
    void setTesselUnlockingDisabledForReason(bool disabled, const std::string& reason);
    // The home button's single press up and double press down while locked,
    // for the fingerprint coordinator's pass-card pre-arm.
    void noteMenuButtonSinglePress();
    void noteMenuButtonDoublePress();

    bool shouldLockUIAfterEndingCall() const {
        return _shouldLockAfterEndingTelephonyCall() || _shouldLockAfterEndingVidlinkCall();
    }

    // Keys: unlocks for a key-down of a hardware keyboard on the lock screen;
    // never consumes the event.
    bool handleKeyHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event);

    // Remote lock and lost mode.
    void remoteLock(bool limitFeatures);
    void activateLostModeForRemoteLock(bool terminateApplications);
    void exitLostModeIfNecessaryFromRemoteRequest(bool fromRemote);
    void enableLostModePlugin();

    // Workspace requests while the UI is locked. The handler (the lock
    // screen's controller installs one) answers whether it took the request;
    // nothing is taken while the UI is unlocked or unlocking, or without a handler.
    using TransitionRequestHandler =
        std::function<bool(const std::shared_ptr<KSWorkspaceTransitionRequest>& request)>;
    void setTransitionRequestHandler(TransitionRequestHandler handler) {
        _transitionRequestHandler = std::move(handler);
    }
    bool handleTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) const {
        return _isUILocked && !_uiUnlocking && _transitionRequestHandler && _transitionRequestHandler(request);
    }

    // The lock wallpaper behind the lock screen: a moving photo takes presses
    // again, the cover shows it and tints itself to it, and a lock screen that
    // does not turn keeps it upright.
    void prepareWallpaperForLockedMode();
    // With the cover, a moving photo goes still; one still playing goes still
    // once the cover reports the end of its playback.
    void prepareWallpaperForUnlockedMode();
    void foyerViewControllerShimraPlayingDidFinish();
    // KSWallpaperObserver, for the lock wallpaper: a new one is prepared for
    // the mode the UI is in.
    void wallpaperDidChangeForVariant(std::int64_t variant) override;
    // The lock wallpaper's average colour behind a rectangle of the screen.
    std::shared_ptr<const TKColor> averageColorForCurrentWallpaperInScreenRect(const Rect& rect) const override;
    // The status bar shows the time again as the lock screen goes.
    void updateKestrineStatusBarForLockScreenTeardown();

    // Observers of system events; registered once by create().
    void authenticationStateChanged();
    void handleBacklightLevelChanged(const Notification& notification);
    void handleBacklightFadeEnded();
    void _callCountChanged() { _evaluatePreArmDisabledAssertions(); }
    // The key bag locking on its own locks an unlocked UI.
    void extendedKeybagLockStateChanged(bool locked) override;
    // The screen state last derived from the backlight factor; false until the first change.
    bool isScreenOn() const { return _isScreenOn; }

    // "<KSLockScreenManager: 0x...; UI Locked = NO; Allows DisablePasscodeLockAssertion = NO; ...>"
    std::string description() const override;

    const std::shared_ptr<KSHomeButtonShowPasscodeRecognizer>& homeButtonShowPasscodeRecognizer() const {
        return _homeButtonShowPasscodeRecognizer;
    }
    // The recognizer decided: the passcode shows when the locked lock screen
    // is still up on a lit screen for an unauthenticated user.
    void homeButtonShowPasscodeRecognizerRequestsPasscodeUIToBeShown();

    void passcodeEntryAlertWantsEmergencyCall();
    // Held while in setup mode, while the device is blocked, during a call,
    // and for the cover's requests: no double press brings up the payment card.
    void setCardfoldPreArmDisabledForReason(bool disabled, const std::string& reason);
    void setHomeButtonShowPasscodeRecognizer(std::shared_ptr<KSHomeButtonShowPasscodeRecognizer> recognizer);

private:
    friend class KSLockScreenManagerTestApi;

    bool _isUnlockDisabled() const;
    // false with the reason when an unlock cannot be tried at all.
    bool _canAttemptRealUIUnlockIgnoringBacklightNonsenseWithReason(std::string* reason) const;
    // Also hears the new controller's key bag.
    void _setUserAuthController(std::shared_ptr<KSFUserAuthenticationController> controller);
    bool _finishUIUnlockFromSourceWithOptions(KSUnlockSource source, const KSUIUnlockOptions& options);
    void _lockUI();
    void _handleExternalUIUnlock();
    void _runUnlockActionBlock(bool succeeded);
    bool _setPasscodeVisibleAnimated(bool visible, bool animated);
    // The alert went away (a cancel, a success): forget it.
    void _passcodeEntryAlertDidDeactivate(const std::shared_ptr<KSPasscodeEntryAlertViewController>& alert);
    // Holds the coordinator off (true) for the reason, or lets it go again.
    void _setTesselCoordinatorDisabledForReason(bool disabled, const std::string& reason);
    void _evaluatePreArmDisabledAssertions();
    void _frontmostDisplayChanged(const Notification& notification);
    void _handleAuthenticationFeedback(const std::shared_ptr<const KSAuthenticationFeedback>& feedback);
    // Calls.
    bool _shouldLockAfterEndingTelephonyCall() const;
    bool _shouldLockAfterEndingVidlinkCall() const;
    void _relockUIForButtonPressAfterCall(bool forButtonPress, bool afterCall);
    bool _shouldUnlockUIOnKeyDownEvent() const;
    void _lockFeaturesForRemoteLock(bool lockFeatures);
    // The lock screen comes and goes. The activation sets the lock bit, asks
    // the main workspace to activate the lock-screen alert and tidies what
    // must not stay over the lock screen; `completion` (may be empty) hears
    // whether the activation transaction succeeded. The deactivation is
    // refused, and the alert taken down at once, when the lock screen is no
    // longer the active alert; an alert stacked under it comes up instead of
    // the applications.
    void _activateLockScreenAnimatedAutomaticallyInScreenOffModeDimInAnimationDismissNotificationCenterCompletion(
        bool animated, bool automatically, bool inScreenOffMode, bool dimInAnimation, bool dismissNotificationCenter,
        const LockCompletion& completion);
    void _performLockScreenAlertActivationTransitionAnimatedDimInAnimationCompletion(bool animated,
                                                                                    bool dimInAnimation,
                                                                                    const LockCompletion& completion);
    void _performLockScreenAlertDeactivationTransition();
    void _deviceBlockedChanged();
    void _resetOrRestoreStateChanged();
    void _lockScreenDimmed();
    // The device-finding service put the device in the lost state, or took it out.
    void _lostModeChanged();
    void _relaunchForToggledLockScreen();
    void _startObserving();
    // Becomes the cover's delegate and lets the cover take workspace requests while locked.
    void _connectFoyerViewController();
    // A busy workspace queues the lock once, as the event "AttemptLock"; the
    // queued attempt (`isRetry`) does not queue again.
    void _lockUIFromSourceWithOptionsCompletion(KSLockSource source, const KSUILockOptions& options,
                                                const LockCompletion& completion, bool isRetry);
    void _setUILocked(bool locked);
    void _reallySetUILocked(bool locked);
    // What the analytics keep of the passcode's kind: 0 for none, -1 for six digits or one unknown.
    std::int64_t _analyticsPasscodeType() const;
    void _sendUILockStateChangedNotification();
    void _postLockCompletedNotification(bool locked);
    void _createAuthenticationAssertion();
    void _clearAuthenticationLockAssertion();
    // The intent of the pending request; 0 without one.
    std::int32_t _pendingIntent() const;
    // A successful attempt unlocks the UI: no request is pending, or it asks to dismiss.
    bool _attemptFinishesUIUnlock() const;

    std::shared_ptr<KSLockScreenViewControllerBase> _lockScreenViewController;
    std::shared_ptr<KSLiftToWakeManager> _liftToWakeManager;
    std::shared_ptr<KSLockScreenDisabledAssertionManager> _lockScreenDisabledAssertionManager;
    std::shared_ptr<KSLockScreenAutoUnlockAggregateRule> _autoUnlockRuleAggregator;
    bool _allowDisablePasscodeLockAssertion = false;
    bool _allowUILockUnlock = false;
    bool _isUILocked = false;
    bool _isWaitingToLockUI = false;
    std::shared_ptr<KSLockScreenUnlockRequest> _unlockRequest;
    bool _uiHasBeenLockedOnce = false;
    bool _uiUnlocking = false;
    std::shared_ptr<KSFAuthenticationAssertion> _sustainAuthenticationWhileUIUnlockedAssertion;
    bool _isInLostMode = false;
    // From the options of the lock under way, for its transaction.
    std::shared_ptr<const KSUILockAnimationTransactionProvider> _lockAnimationTransactionProvider;
    bool _useFoyer = false;
    std::shared_ptr<KSFLockOutStatusProvider> _lockOut;
    std::shared_ptr<KSFUserAuthenticationController> _userAuth;
    UnlockActionBlock _unlockActionBlock;
    TransitionRequestHandler _transitionRequestHandler;
    int _lockStateToken = 0;
    int _lockCompleteToken = 0;
    int _toggleLockScreenToken = 0;
    int _lostModeToken = 0;
    bool _isScreenOn = false;
    std::set<std::string> _biometricAutoUnlockDisabledReasons;
    // The cover's delegate, speaking for the manager (which it holds weakly).
    std::shared_ptr<KSFoyerViewControllerDelegate> _foyerDelegate;
    std::shared_ptr<KSLockScreenTesselCoordinator> _tesselCoordinator;
    std::shared_ptr<KSLockScreenTesselCoordinatorDelegate> _tesselCoordinatorDelegate;
    using TesselDisabledAssertions = std::map<std::string, std::shared_ptr<SWSimpleAssertion>>;
    using AcquireTesselDisable =
        std::shared_ptr<SWSimpleAssertion> (KSLockScreenTesselCoordinator::*)(const std::string& reason);
    // One table of disable assertions by reason, each held once.
    void _setTesselDisabledForReason(TesselDisabledAssertions& table, AcquireTesselDisable acquire, bool disabled,
                                     const std::string& reason);
    std::map<std::string, std::shared_ptr<SWSimpleAssertion>> _tesselCoordinatorDisabledAssertions;
    std::map<std::string, std::shared_ptr<SWSimpleAssertion>> _tesselAutoUnlockDisabledAssertions;
    std::map<std::string, std::shared_ptr<SWSimpleAssertion>> _tesselCardfoldPreArmDisabledAssertions;
    std::map<std::string, std::shared_ptr<SWSimpleAssertion>> _tesselUnlockingDisabledAssertions;
    // Whether a home-button press shows the passcode: kept until it decides or the screen goes off.
    std::shared_ptr<KSHomeButtonShowPasscodeRecognizer> _homeButtonShowPasscodeRecognizer;
    std::shared_ptr<KSPasscodeEntryAlertViewController> _passcodeEntryController;
    std::shared_ptr<KSPasscodeEntryAlertViewControllerDelegate> _passcodeEntryDelegate;
    // Hears the lock-screen controller and the passcode entry alert go.
    std::shared_ptr<KSAlertObserver> _alertObserver;
    // Its delegate, speaking for the manager (which it holds weakly).
    std::shared_ptr<KSHomeButtonShowPasscodeRecognizerDelegate> _homeButtonShowPasscodeRecognizerDelegate;
    // A moving photo was still playing at the unlock: it goes still when its playback ends.
    bool _shouldTransitionShimraWallpaperToStillWhenPlaybackFinishes = false;
    // The first activation of the process puts the passcode up.
    bool _hasActivatedLockScreen = false;
    // "Kestrine - KSLockScreenManager" in the state dumps: the description.
    std::shared_ptr<SWStateCaptureHandle> _stateCaptureAssertion;
};
