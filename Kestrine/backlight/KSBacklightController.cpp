/*
 * Keeps the screen's brightness and decides when an idle device dims and then locks. User events,
 * preference changes, calls and proximity end in a reset, which works out a dim and a lock time
 * and arms the event server's single user-event timer. When that timer reports idleness, the
 * screen dims and a run-loop timer counts the rest until a fade to black, whose completion locks
 * the UI. While a locked screen runs its own idle timer, the resets mostly stand aside and the
 * cover's events arrive through handleEvent. Brightness changes meet in _animateBacklightToFactor,
 * and the work belongs on the main thread.
 */
#include "backlight/KSBacklightController.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertItemsController.h"
#include "backlight/KSBacklightFactor.h"
#include "backlight/KSBacklightHost.h"
#include "backlight/KSSpuriousScreenUndimmingAssertion.h"
#include "base/KSCorvidScreenAttachment.h"
#include "base/KSDefaults.h"
#include "base/KSDeviceClass.h"
#include "base/KSLog.h"
#include "base/KSProximity.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "icons/KSModelsHost.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "statusbar/KSMediaController.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSTelephonyManager.h"
#include "telephony/KSTelephonyScreenNotifications.h"
#include "workspace/KSBannerPresenter.h"
#include "workspace/KSFoyerAction.h"
#include "workspace/KSFoyerActionHandling.h"
#include "workspace/KSFoyerEvent.h"
#include "workspace/KSFoyerOutsidePartyRegistry.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSRestartHost.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/CallStack.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrineservices/KSSAutolockTimer.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "praxwarden/PWProfileConnection.h"
#include "rearward/RWSDisplayBrightness.h"
#include "rearward/RWSDisplayServices.h"
#include "rearward/RWSHIDServicesBacklight.h"
#include "rearward/RWSUserEventTimer.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKMotionEffects.h"
#include "toolkit/TKStoreDemoMode.h"
#include "welkin/WKDisplayLayoutTransition.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr std::uint32_t kTracePointControllerWillBeMade = 730083128;
constexpr std::uint32_t kTracePointControllerMade = 730083132;

// Time between a proximity request and the screen going dark. restoreBacklightFactorForProx within
// this half second cancels the zeroing, so a brief pass of the hand does not blank the screen.
constexpr double kProxZeroingDelay = 0.5;
constexpr double kIdleDimDuration = 0.5;
// Where a backlight ramp under a lock-screen fade-in starts.
constexpr float kDeferredRampFactor = 0.01f;
// A reset with undim this soon after an idle dim means the user woke the
// screen the dim warned about: the next durations double.
constexpr double kUnwarnInterval = 2.0;
// Serves two tests: whether a factor is zero, and whether a time given in seconds is zero.
constexpr float kFactorEpsilon = std::numeric_limits<float>::epsilon();
// The same string must be used to set and to clear the reason, or the sleep prevention would never
// be lifted.
constexpr std::string_view kIdleSleepReason = "backlight";
// Given both when motion effects are suspended and when they resume, so the two calls must keep
// using one string.
constexpr std::string_view kMotionEffectsDisplayOffReason = "KSSuspendMotionEffectsBecauseDisplayIsOff";
// How long idle sleep waits after the screen goes dark.
constexpr float kIdleSleepDelayAfterScreenOff = 1.0f;

// The modes this controller passes to the event server. Idle goes with a reset that also undims,
// the retroactive one with a reset that leaves the brightness alone.
constexpr int kTimerModeOff = 0;
constexpr int kTimerModeIdle = 2;
constexpr int kTimerModeIdleRetroactive = 3;

// Face down on a table, the lock comes at a quarter of its time.
constexpr double kFaceDownLockFactor = 0.25;
// The older lock screen stays lit this long after input while the
// notification centre or the control centre is over it.
constexpr double kOverlayLockScreenDimInterval = 25;
// On the home screen of a device that unlocks by fingerprint the lock time
// halves, to no less than this.
constexpr double kFingerprintMinimumLock = 30;
// Low-power mode locks after at most this many seconds, dimming at least
// kBatterySaverDimLead seconds before and never sooner than kBatterySaverMinimumDim.
constexpr double kBatterySaverMaximumLock = 30;
// With the 30 second maximum lock this puts the dim at 20 seconds.
constexpr double kBatterySaverDimLead = 10;
constexpr double kBatterySaverMinimumDim = 10;

// The device's own dim and auto-lock times, and the longest auto-lock
// preference honoured (a longer one means never).
constexpr float kPhoneAutoDimTime = 40;
// The device times are also what _reloadAutoLockDefaults goes back to when a preference gives an
// unusable pair.
constexpr float kPhoneAutoLockTime = 60;
constexpr float kTabletAutoDimTime = 280;
constexpr float kTabletAutoLockTime = 300;
// The comparison is strict: 3600 is still honoured, 3601 turns both dimming and locking off.
constexpr float kMaximumAutoLockPreference = 3600;

constexpr std::string_view kBatterySaverModeDidChangeNotification = "KSBatterySaverModeDidChangeNotification";

bool isTablet() {
    return KSDeviceIsTablet();
}

double now() {
    return Clock::current().mediaTime();
}

// A source without a description is shown as its number, so log lines and transition reasons are
// not left blank.
std::string sourceName(KSBacklightChangeSource source) {
    return KSBacklightChangeSourceDescription(source).value_or(std::to_string(source));
}

// The fade-out is started with a lock source but the backlight is changed with a change source.
// Lock sources other than the button and the idle timer count as programmatic.
KSBacklightChangeSource backlightSourceForLockSource(KSLockSource lockSource) {
    switch (lockSource) {
    case KSLockSource::LockButton:
        return KSBacklightChangeSourceLockButton;
    case KSLockSource::IdleTimer:
        return KSBacklightChangeSourceIdleTimer;
    default:
        return KSBacklightChangeSourceProgrammatic;
    }
}

// The workspace's dim or lock time (-1 while an application in front holds
// the idle timer off), or the default when it gives none.
double workspaceTimeOr(bool dim, double fallback) {
    // Zero stands for no answer, which is also what a missing workspace gives. -1 is not near
    // zero, so it is passed on and switches the timer off: a workspace time of 0 with a default of
    // 40 returns 40, a time of -1 returns -1.
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    const double time = !workspace ? 0 : dim ? workspace->autoDimTime() : workspace->autoLockTime();
    if (std::abs(time) < kFactorEpsilon) {
        return fallback;
    }
    KSLogBacklight().log(dim ? "returning the workspace dim time (%lf) from _nextIdleTimeDuration"
                             : "returning the workspace lock time (%lf) from _nextLockTimeDuration",
                         time);
    return time;
}

bool uiIsLocked() {
    // Before the lock screen manager exists the device counts as unlocked.
    auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    return lockScreenManager && lockScreenManager->isUILocked();
}

bool isWaitingToLockUI() {
    auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    return lockScreenManager && lockScreenManager->isWaitingToLockUI();
}

// What the controller asks of the features above it (none before the shell starts).
const std::shared_ptr<KSBacklightHost>& backlightHost() {
    return KSShellServices::current().backlight().backlightHost();
}

bool screenIsFadingOut() {
    const auto& host = backlightHost();
    return host && host->isScreenFadingOut();
}

bool batterySaverModeIsActive() {
    const auto& models = KSShellServices::current().icons().modelsHost();
    return models && models->isBatterySaverModeActive();
}

// The scene host's name for a display-layout change made by the backlight.
std::string displayLayoutTransitionReason(KSBacklightChangeSource source) {
    return "backlight: " + sourceName(source);
}

} // namespace

// Observing is a separate step after make_shared because _startObserving hands out shared and weak
// pointers to the controller, which cannot be had while the constructor is still running.
std::shared_ptr<KSBacklightController> KSBacklightController::create() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(kTracePointControllerWillBeMade);
    auto controller = std::make_shared<KSBacklightController>();
    controller->_startObserving();
    KSTracePoint(kTracePointControllerMade);
    return controller;
}

std::shared_ptr<KSBacklightController> KSBacklightServices::backlightController() {
    return _made(_backlightController, &KSBacklightController::create);
}

// The three timers are invalidated here because the run loop may still hold them. Their blocks
// keep weak references, so they do not keep the controller alive.
KSBacklightController::~KSBacklightController() {
    // Asks for an existing centre, so that teardown does not make a new one merely to cancel
    // tokens.
    if (auto center = SystemNotificationCenter::sharedInstanceIfExists()) {
        for (int token : _userEventTokens) {
            center->cancel(token);
        }
    }
    for (const auto& token : {_unblankObserverToken, _batterySaverObserverToken}) {
        if (token) {
            NotificationCenter::defaultCenter()->removeObserver(token);
        }
    }
    _invalidateAutoLockTimer();
    _cancelSetBacklightFactorToZeroAfterDelay();
    _cancelDelayedAllowIdleSleep();
}

// Runs once, from create. The foyer is looked up first because _useFoyer decides who owns the
// locked screen's idle timer, and the handlers registered below rely on it.
void KSBacklightController::_startObserving() {
    if (const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists()) {
        if (const auto foyer = lockScreenManager->foyerOutsideParties()) {
            foyer->registerExternalEventHandler(sharedFromThis<KSBacklightController>());
            _useFoyer = true;
        }
    }
    // Gives the dim and lock times usable values from the start. The user's preferred times
    // replace them when _reloadAutoLockDefaults runs, which autoLockPrefsChanged schedules.
    _setDeviceDefaultTimes();
    reloadDefaults();
    _minimumLockIdleTime =
        KSShellServices::current().base().localDefaults()->idleTimerDefaults()->minimumLockscreenIdleTime();
    // Subscriptions hold the controller weakly. A strong reference would keep it alive through its
    // own observers, and the destructor that cancels them would not run.
    std::weak_ptr<KSBacklightController> weakSelf = sharedFromThis<KSBacklightController>();
    // Uses this just to store the token during the call. The registered block goes through
    // weakSelf instead, since it can run after the controller is gone.
    auto observe = [this, weakSelf](std::string_view name,
                                    std::function<void(KSBacklightController&)> action) {
        _userEventTokens.push_back(SystemNotificationCenter::sharedInstance()->registerDispatch(
            std::string(name), DispatchQueue::main(), [weakSelf, action](int) {
                if (auto self = weakSelf.lock()) {
                    action(*self);
                }
            }));
    };
    observe(kRWSHIDServicesUserEventIdled, [](KSBacklightController& self) {
        KSLogBacklight().log("User Events Did Idle");
        self._userEventsDidIdle();
    });
    // The user came back after an idle report, so the screen is raised and the timer armed again.
    // Within two seconds of an idle dim, this reset also lengthens the next times.
    observe(kRWSHIDServicesUserEventUnIdled, [](KSBacklightController& self) {
        KSLogBacklight().log("User Events Did UnIdle");
        self.resetIdleTimerAndUndimForSource(KSBacklightChangeSourceUnknownUserEvent);
    });
    observe(kRWSHIDServicesUserEventOccurred, [](KSBacklightController& self) {
        KSLogBacklight().log("User Event Notification fired");
        // Ends the bulletin limit: the next notification may light the screen again. The
        // notification for other listeners goes out in a later pass of the main queue, after this
        // flag is cleared.
        self._undimmedForBulletinSinceLastUserEvent = false;
        DispatchQueue::main()->async(
            [] { NotificationCenter::defaultCenter()->post(std::string(KSUserEventOccurredNotification)); });
    });
    // The presence mode arms the older lock screen's short timer.
    observe(kRWSHIDServicesUserEventPresent, [](KSBacklightController& self) {
        KSLogBacklight().log("User Events Occurred");
        self._userEventOccurred();
    });
    observe(kRWSHIDServicesUserEventPresenceExpired, [](KSBacklightController& self) {
        KSLogBacklight().log("User Events Presence Timer Expired");
        self._userEventPresenceTimerExpired();
    });
    // turnOnScreenFullyWithBacklightSource sets the flag when it lights a locked dark screen.
    // Until it is cleared here, resets do not undim and the foyer's refresh is ignored.
    _unblankObserverToken = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSHIDDeferredScreenUnblankCompleted), nullptr, nullptr, [weakSelf](const Notification&) {
            if (auto self = weakSelf.lock(); self && self->_isPendingScreenUnblankAfterCACommit) {
                KSLogBacklight().log("Got notification that a deferred screen unblank has completed");
                self->_isPendingScreenUnblankAfterCACommit = false;
            }
        });
    // The battery saver limits are applied when the timer is armed, so a change of mode must arm
    // it again to reach the countdown already running. The brightness stays as it is.
    _batterySaverObserverToken = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(kBatterySaverModeDidChangeNotification), nullptr, nullptr,
        [weakSelf](const Notification&) {
            if (auto self = weakSelf.lock()) {
                self->resetIdleTimer();
            }
        });
    // A call on screen lights it as a full-screen alert does; a report of the
    // emergency call-back mode as a request of the shell's own.
    for (const auto& [name, source] :
         {std::pair{KSTelephonyCallUIDidChangeNotification, KSBacklightChangeSourceFullScreenAlert},
          std::pair{KSTelephonyEmergencyCallbackModeReportedNotification, KSBacklightChangeSourceProgrammatic}}) {
        NotificationCenter::defaultCenter()->addObserver(weakSelf, std::string(name), nullptr,
                                                         [weakSelf, source](const Notification&) {
                                                             if (auto self = weakSelf.lock()) {
                                                                 self->resetIdleTimerAndUndimForSource(source);
                                                             }
                                                         });
    }
    // While this is false _nextIdleTimeDuration answers -1 and resets switch the timer off.
    // startAllowingIdleTimer sets it to true later.
    _allowIdleTimerToBeReset = RWSHIDServicesSafeToResetIdleTimer();
    _powerPreferenceObservation =
        KSShellServices::current().base().localDefaults()->idleTimerDefaults()->observeDefaultOnQueueWithBlock(
            "dontDimOrLockWhileConnectedToPower", DispatchQueue::main(), [weakSelf] {
                if (auto self = weakSelf.lock()) {
                    self->autoLockPrefsChanged();
                }
            });
    KSShellServices::current().backlight().pocketStateMonitor()->addObserver(sharedFromThis<KSBacklightController>());
}

// A factor of -1 counts as off here, whereas _screenIsAlreadyLit asks the event server in that
// case.
bool KSBacklightController::screenIsOn() const {
    return SWFloatGreaterThanFloat(KSBacklightFactor(), 0);
}

// Anything below full brightness counts as dim, a dark screen included. Callers that need a lit
// but dimmed screen must test screenIsOn as well.
bool KSBacklightController::screenIsDim() const {
    return SWFloatGreaterThanFloat(1, KSBacklightFactor());
}

// Physical sources pass whatever the assertions say. Other sources are refused as long as one
// assertion is active.
bool KSBacklightController::shouldTurnOnScreenForBacklightSource(KSBacklightChangeSource source) const {
    if (KSBacklightChangeSourceIsPhysical(source) || !KSSpuriousScreenUndimmingAssertion::isAnyActive()) {
        return true;
    }
    KSLogBacklight().log(
        "Should not turn the screen on due to outstanding spurious screen undimming assertions");
    return false;
}

// A factor of -1 is no usable level, so the event server's own value is taken instead.
bool KSBacklightController::_screenIsAlreadyLit() const {
    float factor = KSBacklightFactor();
    if (factor == -1) {
        factor = RWSHIDServicesGetBacklightFactor();
    }
    return factor > 0;
}

// An active assertion stops a dark screen from being lit, but not a dimmed one from being raised
// to full. That is why both tests are needed before giving up.
void KSBacklightController::_undim(KSBacklightChangeSource source) {
    if (!shouldTurnOnScreenForBacklightSource(source) && !_screenIsAlreadyLit()) {
        return;
    }
    KSLogBacklight().log("Undimming for source: %{public}@", sourceName(source));
    // Listeners hear of the undim while the old brightness still holds. The pending proximity
    // zeroing is dropped before the screen is raised, or it would darken it again up to half a
    // second later.
    _postWithSource(KSBacklightAboutToUndimNotification, source);
    _cancelSetBacklightFactorToZeroAfterDelay();
    setBacklightFactor(1.0f, source);
}

// Raises the brightness for a refresh of the cover's idle timer. It leaves the controller's timers
// alone, since the cover is counting by itself, and repeats the guards of _resetIdleTimerAndUndim
// that concern brightness.
void KSBacklightController::_undimFromSource(KSBacklightChangeSource source) {
    KS_ASSERT_MAIN_THREAD();
    KSLogBacklight().debug("Attempting to undim from source: %ld", source);
    if (source != KSBacklightChangeSourceProx && !screenIsOn()) {
        KSLogBacklight().log("Ignoring undim from screenOff because only prox can do that");
        return;
    }
    // One bulletin may raise the screen, and further ones are ignored until the user acts.
    // Otherwise a stream of notifications would hold the screen bright with nobody there.
    if (source == KSBacklightChangeSourceNotification && _undimmedForBulletinSinceLastUserEvent) {
        KSLogBacklight().log(
            "Ignoring undim because it's for a bulletin and the user didn't act since the last one");
        return;
    }
    // Cleared even if one of the guards below then ignores the undim. A notification that passes
    // them sets it again.
    _undimmedForBulletinSinceLastUserEvent = false;
    if (_isPendingScreenUnblankAfterCACommit) {
        KSLogBacklight().log("Ignoring undim because we're pending a screen unblank");
        return;
    }
    if (KSProximityIsActive()) {
        KSLogBacklight().log("Ignoring undim because an object is in proximity");
        return;
    }
    // Lighting the screen now would work against the lock: the fade-out's completion locks only if
    // the screen is still off.
    if ((!screenIsOn() && isWaitingToLockUI()) || screenIsFadingOut()) {
        KSLogBacklight().log("Ignoring undim because we're in the middle of locking the UI");
        return;
    }
    if (source == KSBacklightChangeSourceNotification) {
        _undimmedForBulletinSinceLastUserEvent = true;
        // Asks the event server to report the next user event. Without that report nothing would
        // tell the controller, during a quiet spell, that the bulletin limit can end.
        RWSHIDServicesNotifyOnNextUserEvent();
    }
    _undim(source);
}

// Restarts the countdown without touching the brightness. As nothing is undimmed, the timer is
// armed in the retroactive mode and the durations are not doubled.
void KSBacklightController::resetIdleTimer() {
    _resetIdleTimerAndUndim(false, KSBacklightChangeSourceInvalid);
}

void KSBacklightController::resetIdleTimerAndUndimForSource(KSBacklightChangeSource source) {
    _resetIdleTimerAndUndim(true, source);
}

// The one place where the controller arms its own countdown. It passes the reset to the cover,
// drops the pending lock, undims if asked, then turns the dim and lock times into one event-server
// interval plus a remainder that _didIdle waits out after the dim.
void KSBacklightController::_resetIdleTimerAndUndim(bool undim, KSBacklightChangeSource source) {
    KS_ASSERT_MAIN_THREAD();
    KSLogBacklight().debug("Attempting to reset idle timer and undim (%d) from source: %ld", undim, source);
    // Sent ahead of the guards, so the cover's idle timer restarts even when the controller's own
    // reset is ignored below.
    _sendResetIdleTimerAction();
    // Applies only when an undim was asked for. A plain reset on a dark screen goes on and arms
    // the timer.
    if (undim && source != KSBacklightChangeSourceProx && !screenIsOn()) {
        KSLogBacklight().log("Ignoring idle timer reset because only prox can undim a fully dimmed screen.");
        return;
    }
    if (source == KSBacklightChangeSourceNotification && _undimmedForBulletinSinceLastUserEvent) {
        KSLogBacklight().log("Ignoring idle timer reset because it's for a bulletin.");
        return;
    }
    _undimmedForBulletinSinceLastUserEvent = false;
    // Comes before the two checks below so that an old lock countdown cannot fire after dimming
    // was disabled or the lock screen took the timer over. The two returns above leave that
    // countdown running.
    _invalidateAutoLockTimer();
    if (_disableAutoDimming) {
        KSLogBacklight().log("Ignoring idle timer reset because we disable auto-dimming.");
        return;
    }
    const bool unblankPending = _isPendingScreenUnblankAfterCACommit;
    // The locked screen is using the shared timer, and arming it here would overwrite its
    // interval. Proximity and lift to wake go through regardless, as they must be able to light
    // the screen.
    if (source != KSBacklightChangeSourceProx && source != KSBacklightChangeSourceLiftToWake &&
        _lockScreenWantsUserEventNotifications()) {
        KSLogBacklight().log(
            "Ignoring idle timer reset because it's not a change for prox or lift to wake and the "
            "lock-screen wants user event notifications.");
        return;
    }
    // Stays true when proximity or a running lock then stops the actual undim. It still selects
    // the timer mode and permits the doubling further down.
    const bool willUndim = undim && !unblankPending;
    if (willUndim && !KSProximityIsActive() && !(!screenIsOn() && isWaitingToLockUI()) && !screenIsFadingOut()) {
        if (source == KSBacklightChangeSourceNotification) {
            _undimmedForBulletinSinceLastUserEvent = true;
            RWSHIDServicesNotifyOnNextUserEvent();
        }
        _undim(source);
    }
    double lock = _nextLockTimeDuration();
    double dim = _nextIdleTimeDuration();
    // With lock at -1 the remainder also becomes -1, so _didIdle sets no lock timer while
    // something covers the sensor.
    if (KSProximityIsActive()) {
        KSLogBacklight().log("Setting the nextLockDuration to -1 because there's an object in proximity");
        lock = -1;
    }
    // With times of 40 and 60 the user gets 80 and 120, and adjustIdleLockDuration then normally
    // moves the dim to 100. A lock of -1 is not doubled, so it keeps the value that means never.
    if (willUndim && _lastTimeIdleCausedDim > 0 && now() - _lastTimeIdleCausedDim < kUnwarnInterval) {
        dim *= 2;
        if (lock > 0) {
            lock *= 2;
        }
    }
    // A negative dim switches off locking as well: the event server's timer stops, and _didIdle
    // ignores reports in the off mode.
    if (dim < 0) {
        KSLogBacklight().log("Disabling idle timer because the next idle duration < 0.");
        _setRWEventTimerMode(kTimerModeOff, static_cast<float>(dim));
        return;
    }
    // adjustIdleLockDuration asserts a lock that is not zero, so a zero is replaced before the
    // call.
    if (lock == 0) {
        KSLogBacklight().fault("Tried to set an autolock duration of 0, default time: %f", _autoLockTime);
        lock = _autoLockTime;
    }
    // Changes both values in place. It must come before the split below, or the remainder would
    // belong to times that are no longer used.
    adjustIdleLockDuration(lock, &dim);
    double duration = dim;
    // The lock is due first, so the event server counts straight to it. The remainder of 0 tells
    // _didIdle to skip the dim and lock without further wait.
    if (lock > 0 && lock < dim) {
        duration = lock;
        _nextLockDurationAfterDim = 0;
    } else {
        // Lock 60 and dim 40 leave 20 seconds between the dim and the fade-out. A negative lock is
        // kept as it is, which gives a dim with no lock after it.
        _nextLockDurationAfterDim = lock < 0 ? lock : lock - dim;
    }
    KSLogBacklight().log("Setting next idle duration (source:%ld) to: %f%@ lockAfterDim: %f", source,
                         static_cast<float>(duration), willUndim ? "" : " retroactively",
                         _nextLockDurationAfterDim);
    _setRWEventTimerMode(willUndim ? kTimerModeIdle : kTimerModeIdleRetroactive,
                         static_cast<float>(duration));
}

// With a foyer the cover runs the idle timer, so the request is forwarded to it. Otherwise the
// older lock screen's interval is armed on the event server.
void KSBacklightController::resetLockScreenIdleTimer() {
    KS_ASSERT_MAIN_THREAD();
    if (_useFoyer) {
        _sendResetIdleTimerAction();
        return;
    }
    resetLockScreenIdleTimerWithDuration(_currentLockScreenIdleTimerInterval());
}

// A duration of -1 switches the timer off. With a foyer the duration is not used, because the
// cover chooses its own.
void KSBacklightController::resetLockScreenIdleTimerWithDuration(double duration) {
    KS_ASSERT_MAIN_THREAD();
    KSLogBacklight().log("Resetting the lock screen idle timer with duration %f", duration);
    if (_useFoyer) {
        _sendResetIdleTimerAction();
        return;
    }
    _resetLockScreenIdleTimerWithDurationMode(duration, static_cast<std::int32_t>(RWSUserEventTimerMode::Presence));
}

// Off is expressed as a duration of -1. The guards of _resetLockScreenIdleTimerWithDurationMode
// still apply, so this does nothing when the lock screen is not the active alert.
void KSBacklightController::cancelLockScreenIdleTimer() {
    KS_ASSERT_MAIN_THREAD();
    if (_useFoyer) {
        _sendResetIdleTimerAction();
        return;
    }
    resetLockScreenIdleTimerWithDuration(-1);
}

// The host may write another interval through the pointer. If it does not, the default set
// beforehand stands.
double KSBacklightController::_currentLockScreenIdleTimerInterval() const {
    double interval = kDefaultLockScreenDimInterval;
    if (const auto& host = backlightHost()) {
        host->overrideScreenDimInterval(&interval);
    }
    return interval;
}

// Arms the shared timer on behalf of the older lock screen, in presence mode for an ordinary reset
// and in idle mode after user input.
void KSBacklightController::_resetLockScreenIdleTimerWithDurationMode(double duration, std::int32_t mode) {
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto& lockScreen = lockScreenManager ? lockScreenManager->lockScreenViewController() : nullptr;
    const auto& host = backlightHost();
    const auto& restart = KSShellServices::current().workspace().restartHost();
    // The timer is touched only for a lock screen that is locked, in front and wants it, and not
    // during a restore, a reset or a pending exit. Failing that, whatever is armed stays armed.
    if (!lockScreenManager || !lockScreenManager->isUILocked() || !lockScreen ||
        std::static_pointer_cast<KSAlert>(lockScreen) != KSWorkspaceActiveAlert() ||
        (host && host->isRestoringOrResetting()) || (restart && restart->isPendingExit()) ||
        !lockScreen->wantsLockScreenIdleTimer()) {
        return;
    }
    // The same conditions that stop the controller's own countdown stop this one, by turning the
    // request into -1.
    if (!_idleTimerDisabledReasons.empty() || _disableAutoDimming || !_allowIdleTimerToBeReset) {
        duration = -1;
    } else if (duration > 0 || std::abs(duration) < kFactorEpsilon) {
        // Zero and positive requests are raised to the configured minimum: with a minimum of 8, a
        // request of 5 arms 8 and a request of 12 stays 12. Negative values are left alone so that
        // -1 keeps its meaning.
        duration = std::max(duration, _minimumLockIdleTime);
    }
    const std::int32_t armedMode = duration == -1 ? kTimerModeOff : mode;
    // Called directly, not through _setRWEventTimerMode, so _lastRWUserEventTimerMode goes on
    // describing the controller's own last request.
    RWSHIDServicesResetUserEventTimer(armedMode, static_cast<float>(duration));
    KSLogBacklight().log("resetLockScreenIdleTimerWithDuration with duration %lf, mode %d", duration, armedMode);
    if (_backlightLoggingEnabled) {
        KSLogBacklight().log("bt: %{public}@", CallStackSymbols());
    }
    NotificationCenter::defaultCenter()->post(std::string(KSBacklightResetLockScreenIdleTimerNotification));
}

// A locked screen that keeps its own idle timer (the older lock screen, or
// the cover pages) shares the event server's one user-event timer with this
// controller; while it does, the controller's own resets keep off it.
bool KSBacklightController::_lockScreenWantsUserEventNotifications() const {
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto& lockScreen = lockScreenManager ? lockScreenManager->lockScreenViewController() : nullptr;
    const auto banners = KSShellServices::current().workspace().bannerPresenterIfExists();
    // A lock alert that is still being activated counts already, so the handover leaves no gap. A
    // modal banner over the lock screen turns the answer to false, and the controller's own dim
    // and lock times apply while it is down.
    return lockScreenManager && lockScreenManager->isUILocked() && lockScreen &&
           (std::static_pointer_cast<KSAlert>(lockScreen) == KSWorkspaceActiveAlert() ||
            KSWorkspaceIsActivatingLockAlert()) &&
           lockScreen->wantsLockScreenIdleTimer() && !(banners && banners->isShowingModalBanner());
}

// Handles input seen in presence mode. When no lock screen claims the timer this is an ordinary
// reset with undim; a foyer handles its own events; just the older lock screen may need its timer
// armed again here.
void KSBacklightController::_userEventOccurred() {
    _undimmedForBulletinSinceLastUserEvent = false;
    if (!_lockScreenWantsUserEventNotifications()) {
        resetIdleTimerAndUndimForSource(KSBacklightChangeSourceUnknownUserEvent);
        return;
    }
    if (_useFoyer) {
        return;
    }
    // The check above has already established that the manager and its view controller exist, so
    // neither is tested for null again.
    const auto& lockScreen = KSShellServices::current().lock().lockScreenManager()->lockScreenViewController();
    if (!lockScreen->wantsScreenToAutoDim()) {
        return;
    }
    // An overlay on the locked screen keeps it lit longer; otherwise only a
    // plug-in's own interval re-arms the timer.
    const auto& host = backlightHost();
    double duration = kOverlayLockScreenDimInterval;
    if (!(host && host->isOverlayVisibleOverLockScreen())) {
        duration = kDefaultLockScreenDimInterval;
        if (!(host && host->overrideScreenDimInterval(&duration))) {
            return;
        }
    }
    // Armed in idle mode, so the interval now ends in an idle report, which _userEventsDidIdle
    // turns into the lock screen's dim.
    _resetLockScreenIdleTimerWithDurationMode(duration, kTimerModeIdle);
}

// For a lock screen that claims the timer, an expired presence counts as idleness. For anybody
// else the timer is switched off along with a pending lock.
void KSBacklightController::_userEventPresenceTimerExpired() {
    if (_lockScreenWantsUserEventNotifications()) {
        _userEventsDidIdle();
    } else {
        clearIdleTimer();
    }
}

void KSBacklightController::_lockScreenDimTimerFired() {
    if (_useFoyer) {
        return;
    }
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto& lockScreen = lockScreenManager ? lockScreenManager->lockScreenViewController() : nullptr;
    // State is checked again because the device may have been unlocked since the timer was armed,
    // and a lock screen can refuse to be locked again.
    if (lockScreenManager && lockScreenManager->isUILocked() && lockScreen && lockScreen->canRelockForAutoDimTimer()) {
        _KSSAutolockTimerPostExternalChangeNotification(true);
        startFadeOutAnimationFromLockSource(KSLockSource::IdleTimer);
    }
}

// Does nothing if there is no manager or if the lock screen's view controller does not handle
// foyer actions. Callers can therefore send it without checking _useFoyer.
void KSBacklightController::_sendResetIdleTimerAction() {
    auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    auto foyer =
        lockScreenManager
            ? std::dynamic_pointer_cast<KSFoyerActionHandling>(lockScreenManager->lockScreenViewController())
            : nullptr;
    if (foyer) {
        foyer->handleActionFromSender(KSFoyerAction::actionWithType(KSFoyerActionType::ResetIdleTimer),
                                      sharedFromThis<KSBacklightController>());
    }
}

void KSBacklightController::_setRWEventTimerMode(int mode, float duration) {
    KSLogBacklight().log("Setting _lastRWUserEventTimerMode=%i with duration=%f", mode, duration);
    // Remembered so that _didIdle can tell a report for a running countdown from one that arrives
    // after the timer was switched off.
    _lastRWUserEventTimerMode = mode;
    RWSHIDServicesResetUserEventTimer(mode, duration);
}

// Stops both halves of the countdown: the lock timer on the run loop and the event server's
// interval. It stays off until a later reset arms it.
void KSBacklightController::clearIdleTimer() {
    KS_ASSERT_MAIN_THREAD();
    _invalidateAutoLockTimer();
    _setRWEventTimerMode(kTimerModeOff, 0);
}

// Reasons form a set, not a count: adding one twice and removing it once frees it. An empty reason
// is ignored, as is adding a known one or removing an unknown one.
void KSBacklightController::setIdleTimerDisabledForReason(bool disabled, const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    if (reason.empty()) {
        return;
    }
    if (disabled) {
        if (_idleTimerDisabledReasons.contains(reason)) {
            return;
        }
        KSLogBacklight().log("Adding idle timer disabled reason: %@", reason);
        _idleTimerDisabledReasons.insert(reason);
        // The reason is stored first, so this reset finds it, gets -1 as the dim time and switches
        // the timer off. If the screen is lit but dim it is raised as well.
        resetIdleTimerAndUndimForSource(KSBacklightChangeSourceKestrineRequest);
    } else {
        if (_idleTimerDisabledReasons.erase(reason) == 0) {
            return;
        }
        KSLogBacklight().log("Removing idle timer disabled reason: %@ (remaining count=%lu)", reason,
                             _idleTimerDisabledReasons.size());
        // Safe to call with reasons left over: _nextIdleTimeDuration still answers -1 until the
        // set is empty.
        resetIdleTimer();
    }
}

// The flag must be set before the resets, which otherwise get -1 and leave the timer off. When
// unlocked, a second reset without undim follows; when locked without a foyer, the lock screen's
// own interval is armed.
void KSBacklightController::startAllowingIdleTimer() {
    KS_ASSERT_MAIN_THREAD();
    _allowIdleTimerToBeReset = true;
    resetIdleTimerAndUndimForSource(KSBacklightChangeSourceBoot);
    if (!uiIsLocked()) {
        resetIdleTimer();
    } else if (!_useFoyer) {
        resetLockScreenIdleTimer();
    }
}

// Sends an idle report to whoever owns the shared timer: the controller's two-stage countdown, or
// the older lock screen if it wants to dim by itself. With a foyer in charge the report is
// dropped.
void KSBacklightController::_userEventsDidIdle() {
    if (!_lockScreenWantsUserEventNotifications()) {
        _didIdle();
        return;
    }
    const auto& lockScreen = KSShellServices::current().lock().lockScreenManager()->lockScreenViewController();
    if (!_useFoyer && lockScreen->wantsScreenToAutoDim()) {
        _lockScreenDimTimerFired();
    }
}

// Second stage of the countdown. With lock 60 and dim 40 it runs after 40 idle seconds, dims the
// screen and sets a 20 second timer, so the fade-out starts at 60.
void KSBacklightController::_didIdle() {
    // A report can still arrive after the timer was switched off. Acting on it would dim a screen
    // that is meant to stay lit.
    if (_lastRWUserEventTimerMode == kTimerModeOff) {
        return;
    }
    _invalidateAutoLockTimer();
    // A remainder of 0 means the lock is due now, so a warning would have no time to be seen.
    if (_nextLockDurationAfterDim != 0) {
        dimForIdleWarning();
    }
    // A negative remainder means the device dims but does not lock. Zero still goes through the
    // timer, so the lock follows on the run loop and not inside this call.
    if (_nextLockDurationAfterDim >= 0) {
        std::weak_ptr<KSBacklightController> weakSelf = sharedFromThis<KSBacklightController>();
        _autoLockTimer =
            RunLoopTimer::withTimeInterval(_nextLockDurationAfterDim, false, [weakSelf](RunLoopTimer&) {
                if (auto self = weakSelf.lock()) {
                    self->_autoLockTimerFired();
                }
            });
        // Registered for the default mode, unlike the proximity and idle-sleep timers, which use
        // the common modes.
        RunLoop::main().addTimerForMode(_autoLockTimer, RunLoopMode::Default);
    }
}

void KSBacklightController::dimForIdleWarning() {
    KS_ASSERT_MAIN_THREAD();
    // Dimming must not raise the brightness: a screen already below the warning level, or dark, is
    // left as it is.
    if (KSProximityIsActive() || KSBacklightFactor() < kIdleWarningFactor) {
        return;
    }
    animateBacklightToFactor(kIdleWarningFactor, kIdleDimDuration, KSBacklightChangeSourceIdleTimer, nullptr);
    // Noted only when a dim was really requested. _resetIdleTimerAndUndim compares it with the
    // time of the user's return to decide on doubling.
    _lastTimeIdleCausedDim = now();
    if (const auto banners = KSShellServices::current().workspace().bannerPresenterIfExists()) {
        banners->dismissBannerForIdleDim();
    }
}

void KSBacklightController::_invalidateAutoLockTimer() {
    if (_autoLockTimer) {
        _autoLockTimer->invalidate();
        _autoLockTimer.reset();
    }
}

// Drops the spent timer first, then lets a demo app take the place of the lock. If one is
// launched, the screen neither fades nor locks.
void KSBacklightController::_autoLockTimerFired() {
    _invalidateAutoLockTimer();
    if (KSWorkspaceLaunchDemoAppIfNeeded()) {
        return;
    }
    _KSSAutolockTimerPostExternalChangeNotification(false);
    startFadeOutAnimationFromLockSource(KSLockSource::IdleTimer);
}

// Locking is left to the completion of the fade, so the user can still stop it by waking the
// screen. On a screen that is already dark the factor does not change, the completion runs at once
// and the device locks without a fade. No host means a duration of 0.
void KSBacklightController::startFadeOutAnimationFromLockSource(KSLockSource lockSource) {
    KS_ASSERT_MAIN_THREAD();
    const KSBacklightChangeSource source = backlightSourceForLockSource(lockSource);
    const auto& host = backlightHost();
    const double duration = host ? host->screenFadeOutDurationForSource(source) : 0;
    std::weak_ptr<KSBacklightController> weakSelf = sharedFromThis<KSBacklightController>();
    animateBacklightToFactor(0, duration, source, [weakSelf, lockSource] {
        // A screen lit again during the fade is not locked.
        auto self = weakSelf.lock();
        if (self && !self->screenIsOn()) {
            KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(lockSource, {});
        }
    });
}

void KSBacklightController::turnOnScreenFullyWithBacklightSource(KSBacklightChangeSource source) {
    KS_ASSERT_MAIN_THREAD();
    // Read once at the start, because the brightness changes below and the notification still
    // depends on how the screen was before.
    const bool lightsLockedDarkScreen = uiIsLocked() && !screenIsOn();
    if (lightsLockedDarkScreen) {
        // A start-up request lights a screen whose first frame is drawn already.
        _isPendingScreenUnblankAfterCACommit = source != KSBacklightChangeSourceBoot;
    }
    const auto& host = backlightHost();
    if (uiIsLocked() && host && host->isScreenFadingIn()) {
        // The lock screen's fade-in brings the backlight up; a dark screen
        // only starts lit at the lowest level under it.
        if (!screenIsOn()) {
            std::weak_ptr<KSBacklightController> weakSelf = sharedFromThis<KSBacklightController>();
            // Goes back through the main queue, so the notifications are posted after the
            // brightness call has finished and not from inside its completion.
            const auto rampWork = [weakSelf, lightsLockedDarkScreen, source] {
                DispatchQueue::main()->async([weakSelf, lightsLockedDarkScreen, source] {
                    if (auto self = weakSelf.lock()) {
                        self->_performDeferredBacklightRampWork(lightsLockedDarkScreen, source);
                    }
                });
            };
            // The silent flag is true on this path alone; animateBacklightToFactor passes false.
            _animateBacklightToFactor(kDeferredRampFactor, 0, source, true, rampWork);
        }
        // Full brightness is left to the fade-in. Setting it here would show the lock screen at
        // full light before it has faded in.
        return;
    }
    if (lightsLockedDarkScreen) {
        // Posted while the screen is still dark, so listeners can get ready before the light comes
        // up.
        _postWithSource(KSBacklightWillTurnOnWhileUILockedNotification, source);
    }
    setBacklightFactor(1.0f, source);
}

// The flag carries what was true before the ramp began. By now the screen is no longer dark, so
// asking again would give the wrong answer.
void KSBacklightController::_performDeferredBacklightRampWork(bool sendWillTurnOnNotification,
                                                              KSBacklightChangeSource source) {
    NotificationCenter::defaultCenter()->post("KSBacklightPreFadeBacklightActivationCompleteNotification");
    if (sendWillTurnOnNotification) {
        _postWithSource(KSBacklightWillTurnOnWhileUILockedNotification, source);
    }
}

void KSBacklightController::setBacklightFactor(float factor, KSBacklightChangeSource source) {
    animateBacklightToFactor(factor, 0, source, nullptr);
}

void KSBacklightController::animateBacklightToFactor(float factor, double duration,
                                                     KSBacklightChangeSource source, Completion completion) {
    _animateBacklightToFactor(factor, duration, source, false, std::move(completion));
}

// Common path of brightness changes. It wraps the change in a display-layout transition where one
// applies, hands it to the backlight, then updates the HID lock state, tells listeners and adjusts
// idle sleep. The completion belongs to the fade and may run after this method has returned.
void KSBacklightController::_animateBacklightToFactor(float factor, double duration,
                                                      KSBacklightChangeSource source, bool silently,
                                                      Completion completion) {
    KS_ASSERT_MAIN_THREAD();
    const float oldFactor = KSBacklightFactor();
    // Nothing changes, so no notification goes out and idle sleep is untouched. A lit screen still
    // has its HID state set to unlocked, and the completion runs immediately because callers
    // depend on it, the lock after a fade-out among them.
    if (factor == oldFactor) {
        if (factor > 0) {
            KSSetHIDUILockedState(false);
        }
        if (completion) {
            completion();
        }
        return;
    }
    std::shared_ptr<WKDisplayLayoutTransition> transition;
    // Off, full and the idle warning level are the states reported to the layout. In-between
    // levels such as the 0.01 start of a ramp get no transition.
    if (SWFloatEqualToFloat(factor, 0) || SWFloatEqualToFloat(factor, 1) ||
        SWFloatEqualToFloat(factor, kIdleWarningFactor)) {
        transition = std::make_shared<WKDisplayLayoutTransition>(WKSDisplayType::Main, className());
        transition->setTransitionReason(displayLayoutTransitionReason(source));
        // The level is a whole percentage, so factor 1 becomes 100 and 0 becomes 0. The begin here
        // is matched by the end at the bottom, with no return between them.
        transition->setBacklightLevel(static_cast<int>(factor * 100));
        transition->beginTransition();
    }
    KSLogBacklight().log("Animating backlight to factor %.2f with duration %.2f source:%ld", factor, duration,
                         source);
    if (_backlightLoggingEnabled) {
        KSLogBacklight().log("animateBacklightToFactor bt: %{public}@", CallStackSymbols());
    }
    std::weak_ptr<KSBacklightController> weakSelf = sharedFromThis<KSBacklightController>();
    KSSetBacklightFactorWithFadeDuration(
        silently,
        [weakSelf, factor, oldFactor, source, completion = std::move(completion)] {
            auto self = weakSelf.lock();
            const auto motionEffects = TKMotionEffects::sharedInstance();
            // The screen is tested again because it may have been lit during the fade. Then the
            // end of the fade is not announced and motion effects are not suspended.
            if (self && std::fabs(factor) < kFactorEpsilon && !self->screenIsOn()) {
                self->_postWithSource(KSBacklightFadeFinishedNotification, source);
                motionEffects->suspendForReason(std::string(kMotionEffectsDisplayOffReason));
            } else if (factor > 0 && std::fabs(oldFactor) < kFactorEpsilon) {
                motionEffects->recenter();
                motionEffects->endSuspensionForReason(std::string(kMotionEffectsDisplayOffReason));
            }
            // Runs even if the controller is gone by now, so callers with their own state are
            // still told.
            if (completion) {
                completion();
            }
        },
        factor, duration);
    // The HID state counts as locked when the screen goes dark, and also at the reduced level used
    // for proximity on a tethered display.
    KSSetHIDUILockedState(factor <= 0 ||
                          (factor == kDimmedForProxFactor && source == KSBacklightChangeSourceProx));
    // Posted once the change has been requested, without waiting for the completion. During a
    // fade, the new factor is the target.
    NotificationCenter::defaultCenter()->post(std::string(KSBacklightLevelChangedNotification), nullptr,
                                              Value{{std::string(KSBacklightChangeSourceKey), source},
                                                    {std::string(KSBacklightOldFactorKey), oldFactor},
                                                    {std::string(KSBacklightNewFactorKey), factor}});
    // Going dark for proximity is temporary, so that source leaves the idle-sleep state as it was.
    if (source != KSBacklightChangeSourceProx) {
        if (factor <= 0) {
            RWSDisplayBrightnessRestoreSystemBrightness();
            // Must follow the brightness change, since the call returns without effect unless
            // KSBacklightFactor reads 0.
            preventIdleSleepForNumberOfSeconds(kIdleSleepDelayAfterScreenOff);
        } else {
            preventIdleSleep();
        }
    }
    if (transition) {
        transition->endTransition();
    }
}

void KSBacklightController::setBacklightFactorPending(float factor) {
    KSSetBacklightFactorPending(factor);
}

// Stops the idle countdown at once but darkens the screen half a second later. Cancelling the
// earlier timer first means a repeated call restarts the delay and leaves one timer pending.
void KSBacklightController::setBacklightFactorToZeroForProx() {
    KS_ASSERT_MAIN_THREAD();
    clearIdleTimer();
    _cancelSetBacklightFactorToZeroAfterDelay();
    std::weak_ptr<KSBacklightController> weakSelf = sharedFromThis<KSBacklightController>();
    _proxZeroingTimer = RunLoopTimer::withTimeInterval(kProxZeroingDelay, false, [weakSelf](RunLoopTimer&) {
        if (auto self = weakSelf.lock()) {
            // The timer has fired, so the member is emptied before the brightness changes and
            // later cancel calls find nothing.
            self->_proxZeroingTimer.reset();
            self->_setBacklightFactorToZeroForProx();
        }
    });
    RunLoop::main().addTimerForMode(_proxZeroingTimer, RunLoopMode::Common);
}

// A tethered display is lowered to the proximity level and not switched off.
// _animateBacklightToFactor treats that level as locked for HID when the source is proximity.
void KSBacklightController::_setBacklightFactorToZeroForProx() {
    setBacklightFactor(RWSDisplayServicesDisplayIsTethered() ? kDimmedForProxFactor : 0.0f,
                       KSBacklightChangeSourceProx);
}

void KSBacklightController::preventIdleSleep() {
    KS_ASSERT_MAIN_THREAD();
    // A release still pending from the last time the screen went dark would otherwise end this new
    // prevention early.
    _cancelDelayedAllowIdleSleep();
    KSWorkspaceSetPreventIdleSleepForReason(true, std::string(kIdleSleepReason));
}

void KSBacklightController::allowIdleSleep() {
    KS_ASSERT_MAIN_THREAD();
    _cancelDelayedAllowIdleSleep();
    KSWorkspaceSetPreventIdleSleepForReason(false, std::string(kIdleSleepReason));
}

// Holds off idle sleep for a while after the screen goes dark, then allows it. With any other
// brightness it does nothing, because a lit screen holds sleep off without a time limit.
void KSBacklightController::preventIdleSleepForNumberOfSeconds(float seconds) {
    KS_ASSERT_MAIN_THREAD();
    if (KSBacklightFactor() != 0) {
        return;
    }
    // Also cancels an earlier release, so a second call starts the whole wait again.
    preventIdleSleep();
    std::weak_ptr<KSBacklightController> weakSelf = sharedFromThis<KSBacklightController>();
    _allowIdleSleepTimer = RunLoopTimer::withTimeInterval(seconds, false, [weakSelf](RunLoopTimer&) {
        if (auto self = weakSelf.lock()) {
            self->allowIdleSleep();
        }
    });
    RunLoop::main().addTimerForMode(_allowIdleSleepTimer, RunLoopMode::Common);
}

void KSBacklightController::_cancelDelayedAllowIdleSleep() {
    if (_allowIdleSleepTimer) {
        _allowIdleSleepTimer->invalidate();
        _allowIdleSleepTimer.reset();
    }
}

void KSBacklightController::_cancelSetBacklightFactorToZeroAfterDelay() {
    if (_proxZeroingTimer) {
        _proxZeroingTimer->invalidate();
        _proxZeroingTimer.reset();
    }
}

// The proximity source is what lets the reset light a fully dark screen. If the object leaves
// before the half second is over, the screen never went dark, but the reset is still needed
// because setBacklightFactorToZeroForProx switched the idle timer off.
void KSBacklightController::restoreBacklightFactorForProx() {
    KS_ASSERT_MAIN_THREAD();
    _cancelSetBacklightFactorToZeroAfterDelay();
    resetIdleTimerAndUndimForSource(KSBacklightChangeSourceProx);
}

// Can be called from any thread, since the preferences are reloaded and the timers armed in a
// later pass of the main queue.
void KSBacklightController::autoLockPrefsChanged() {
    std::weak_ptr<KSBacklightController> weakSelf = sharedFromThis<KSBacklightController>();
    DispatchQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->_reloadAutoLockDefaults();
        }
    });
}

// Refreshes the logging flag alone. The dim and lock times are read by _reloadAutoLockDefaults.
void KSBacklightController::reloadDefaults() {
    KS_ASSERT_MAIN_THREAD();
    _backlightLoggingEnabled =
        KSShellServices::current().base().localDefaults()->idleTimerDefaults()->isBacklightLoggingEnabled();
}

void KSBacklightController::_setDeviceDefaultTimes() {
    _autoDimTime = isTablet() ? kTabletAutoDimTime : kPhoneAutoDimTime;
    _autoLockTime = isTablet() ? kTabletAutoLockTime : kPhoneAutoLockTime;
}

// Turns the preferences into a pair of times. A lock of 60 gives a dim of 40, 30 gives 20, 300
// gives 280, and 7200 is over the limit and gives -1 for both.
void KSBacklightController::_reloadAutoLockDefaults() {
    auto localDefaults = KSShellServices::current().base().localDefaults();
    _disableAutoDimming = localDefaults->idleTimerDefaults()->disableAutoDim();
    _dontDimOrLockWhileConnectedToPower =
        localDefaults->idleTimerDefaults()->dontDimOrLockWhileConnectedToPower();
    float dim = _autoDimTime;
    float lock = 0;
    if (localDefaults->securityDefaults()->dontLockEver()) {
        dim = lock = -1;
    } else if (const auto& preferred = PWProfileConnection::sharedConnection()->effectiveAutoLockTime()) {
        lock = static_cast<float>(*preferred);
        if (lock > kMaximumAutoLockPreference) {
            dim = lock = -1;
        }
    } else {
        lock = isTablet() ? kTabletAutoLockTime : kPhoneAutoLockTime;
    }
    // In store demo mode the dim time equals the lock time, with no lead between them.
    if (TKStoreDemoMode::sharedInstance()->isRunningInStoreDemoMode()) {
        dim = lock;
    } else if (lock > 0) {
        // Up to 30 seconds the dim comes at two thirds of the lock, because taking 20 off a short
        // time would leave little or nothing.
        dim = lock <= 30 ? lock * 2 / 3 : lock - 20;
    }
    // Stored first and checked afterwards; the device defaults then overwrite both. A pair of -1
    // passes the check, since neither is zero and they are equal.
    _autoDimTime = dim;
    _autoLockTime = lock;
    // A preference that would leave a zero time, or lock before dim, is not honoured.
    if (dim == 0 || lock == 0 || lock < dim) {
        _setDeviceDefaultTimes();
    }
    // The new times reach the running countdown only through a reset. The lock screen's timer is
    // armed separately, as the first call may stand aside for it.
    resetIdleTimerAndUndimForSource(KSBacklightChangeSourceProgrammatic);
    resetLockScreenIdleTimer();
}

bool KSBacklightController::_isPluggedInAndToldNotToDimOrLock() const {
    const auto& host = backlightHost();
    return _dontDimOrLockWhileConnectedToPower && host && host->isOnAC();
}

// Answers with the dim time, or -1 when the device must not go idle. Since a negative dim switches
// the whole countdown off, each reason here also prevents the automatic lock.
double KSBacklightController::_nextIdleTimeDuration() const {
    if (_autoDimTime < 0) {
        KSLogBacklight().log("returning -1 from _nextIdleTimeDuration because KSAutoDimTime is less than 0");
        return -1;
    }
    if (inEmergencyCallbackMode()) {
        KSLogBacklight().log("returning -1 from _nextIdleTimeDuration because we're in emergency callback mode");
        return -1;
    }
    if (_isPluggedInAndToldNotToDimOrLock()) {
        KSLogBacklight().log("returning -1 from _nextIdleTimeDuration we're not dimming while plugged in");
        return -1;
    }
    if (!_idleTimerDisabledReasons.empty()) {
        std::string reasons;
        for (const std::string& reason : _idleTimerDisabledReasons) {
            reasons += (reasons.empty() ? "" : ", ") + reason;
        }
        KSLogBacklight().log(
            "returning -1 from _nextIdleTimeDuration because of these idleTimerDisabledReasons: %@", reasons);
        return -1;
    }
    // The event server has not yet allowed the timer to be armed. startAllowingIdleTimer ends this
    // state.
    if (!_allowIdleTimerToBeReset) {
        KSLogBacklight().log("returning -1 from _nextIdleTimeDuration because rearwardd won't let us yet");
        return -1;
    }
    return workspaceTimeOr(true, _autoDimTime);
}

// Unlike a negative dim time, -1 here leaves the dim in place: the screen still lowers after its
// interval, but no lock follows.
double KSBacklightController::_nextLockTimeDuration() const {
    if (_autoLockTime < 0) {
        KSLogBacklight().log("returning -1 from _nextLockTimeDuration because KSAutoLockTime is less than 0");
        return -1;
    }
    // Plugged in, the device stays unlocked while it plays or when told so,
    // unless it drives a car's screen.
    const auto media = KSShellServices::current().statusBar().mediaControllerIfExists();
    const bool playing = media && media->isPlaying();
    const auto& host = backlightHost();
    // Music on external power keeps the device unlocked but does not stop the dim. An attached car
    // screen sets this exception aside, so the usual lock time can apply.
    if (host && host->isOnAC() && (_dontDimOrLockWhileConnectedToPower || playing) &&
        !KSCorvidScreenIsAttachedAnyThread()) {
        KSLogBacklight().log(
            "returning -1 from _nextLockTimeDuration because we're plugged in, not connected to "
            "Corvid, and either playing music (%d) or instructed never to dim while plugged in (%d)",
            playing ? 1 : 0, _dontDimOrLockWhileConnectedToPower ? 1 : 0);
        return -1;
    }
    const auto alertItems = KSShellServices::current().alerts().alertItemsControllerIfExists();
    if (alertItems && alertItems->dontLockOverAlertItems()) {
        KSLogBacklight().log("returning -1 from _nextLockTimeDuration because we have alert items that can't be locked over");
        return -1;
    }
    if (host && host->bannersPreventAutomaticLock()) {
        KSLogBacklight().info("returning -1 from _nextLockTimeDuration because we have banners that can't be locked over");
        return -1;
    }
    if (inEmergencyCallbackMode()) {
        KSLogBacklight().log("returning -1 from _nextLockTimeDuration because we're in emergency callback mode");
        return -1;
    }
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    const bool inCall = telephony && telephony->inCallUsingSpeakerOrReceiver();
    const bool inVidlink = KSShellServices::current().telephony().conferenceManager()->activeVidlinkCallExists();
    if (inCall || inVidlink) {
        KSLogBacklight().log(
            "returning -1 from _nextLockTimeDuration because we're either in a normal call (%d) or on a Vidlink call (%d)",
            inCall ? 1 : 0, inVidlink ? 1 : 0);
        return -1;
    }
    const auto activeAlert = KSAlert::fromWorkspace(KSWorkspaceActiveAlert());
    // During setup the call screen must not be locked over while it is the active alert.
    if (host && host->isInSetupMode() && activeAlert && activeAlert->matchesInCallUIService()) {
        return -1;
    }
    return workspaceTimeOr(false, _autoLockTime);
}


// Without a telephony manager the answer is false, so dimming and locking go on as usual.
bool KSBacklightController::inEmergencyCallbackMode() {
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    return telephony && telephony->isInEmergencyCallbackMode();
}

// Fits both times to the current state; the lock is settled first and the dim derived from it. A
// lock of 60 on an ordinary screen gives a dim of 40. On the home screen with fingerprint unlock
// the lock becomes 30 and the dim 20.
void KSBacklightController::adjustIdleLockDuration(double& lockDuration, double* dimDuration) const {
    KS_PARAMETER_ASSERT(lockDuration != 0);
    // A lock that never comes is not shortened, and the dim time passed with it is kept too.
    if (lockDuration < 0) {
        return;
    }
    // The dim pointer may be null, for a caller that wants just the lock time. The working value
    // of 0 is then not written back.
    double dim = dimDuration ? *dimDuration : 0;
    if (KSWorkspaceIsHomeScreenVisible() &&
        KSUIBiometricResource::sharedInstance()->hasBiometricAuthenticationCapabilityEnabled()) {
        lockDuration = std::max(lockDuration * 0.5, kFingerprintMinimumLock);
        KSLogBacklight().log("Decreasing idle lock time to (%f) because we are at Kestrine on a Tapmark device",
                             lockDuration);
    }
    if (batterySaverModeIsActive()) {
        // A lock of 300 with a dim of 280 becomes 30 here, and the dim, being later than 20, is
        // brought down to 20 below.
        if (lockDuration > kBatterySaverMaximumLock) {
            lockDuration = kBatterySaverMaximumLock;
            KSLogBacklight().log(
                "Decreasing idle lock time to (%f) because the current idle lock time was greater "
                "than the max in battery saver mode",
                lockDuration);
        }
        if (dim > lockDuration - kBatterySaverDimLead) {
            KSLogBacklight().log(
                "Decreasing idle dim time to (%f) because the it was greater than the idle lock "
                "duration while in battery saver mode",
                lockDuration - kBatterySaverDimLead);
            // A lock of 15 less the lead would leave 5 seconds, under the minimum of 10, so two
            // thirds are used and the dim comes at 10.
            if (lockDuration - kBatterySaverDimLead >= kBatterySaverMinimumDim) {
                dim = lockDuration - kBatterySaverDimLead;
            } else {
                dim = lockDuration * 2.0 / 3.0;
                KSLogBacklight().log(
                    "setting idle dim time to (%f) because it was less than the min in battery "
                    "saver mode",
                    dim);
            }
        }
    } else {
        // The pocket state matters only outside battery saver mode. Face down, a lock of 60
        // becomes 15 and the dim follows at 10; 300 becomes 75 with a dim at 55.
        if (KSShellServices::current().backlight().pocketStateMonitor()->pocketState() ==
            KSPocketStateMonitor::kPocketStateFaceDown) {
            lockDuration *= kFaceDownLockFactor;
            KSLogBacklight().log("Decreasing idle lock time to (%f) because we are face down on table",
                                 lockDuration);
        }
        // A negative dim means no dimming and is kept. Otherwise the value passed in is replaced
        // by one derived from the lock, so that it stays ahead of a shortened lock.
        if (dim >= 0) {
            if (lockDuration <= 30) {
                dim = lockDuration * 2.0 / 3.0;
                KSLogBacklight().log(
                    "setting idle dim time to (%f) because the idle lock time (%f) is <= 30 seconds", dim,
                    lockDuration);
            } else {
                dim = lockDuration - 20;
            }
        }
    }
    if (dimDuration) {
        *dimDuration = dim;
    }
}

// The pocket state is read when the timer is armed, so a change has to arm it again. A lock screen
// that handles such changes itself is left to do so.
void KSBacklightController::pocketStateMonitorPocketStateDidChangeFromTo(KSPocketStateMonitor&,
                                                                         std::int64_t oldState,
                                                                         std::int64_t newState) {
    auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    if (lockScreenManager && lockScreenManager->shouldHandlePocketStateChanges()) {
        return;
    }
    const bool obscured = KSIsScreenObscuredInPocketState(newState);
    // Moves between two obscured or two clear states are ignored, or small movements would keep
    // restarting the countdown.
    if (KSIsScreenObscuredInPocketState(oldState) == obscured) {
        return;
    }
    if (obscured) {
        resetIdleTimerAndUndimForSource(KSBacklightChangeSourcePocketState);
    } else {
        resetIdleTimer();
    }
}

// Receives the cover's idle-timer events, the counterpart of the event-server notifications used
// without a foyer. A true result reports the event as consumed; events ignored or only observed
// return false.
bool KSBacklightController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    KS_ASSERT_MAIN_THREAD();
    if (!event) {
        return false;
    }
    switch (event->type()) {
    case KSFoyerEventType::IdleTimerDidRefresh:
        // Raises the brightness without a reset, because the cover has already restarted its own
        // countdown.
        _undimFromSource(KSBacklightChangeSourceIdleTimer);
        return event->isConsumable();
    case KSFoyerEventType::IdleTimerDidWarn:
        if (_disableAutoDimming) {
            KSLogBacklight().log("Ignoring dim for warn because we disable auto-dimming.");
            return false;
        }
        dimForIdleWarning();
        return event->isConsumable();
    case KSFoyerEventType::IdleTimerExpired:
        if (_disableAutoDimming) {
            KSLogBacklight().log("Ignoring dim for idle timer expire because we disable auto-dimming.");
            return false;
        }
        // Same course as _lockScreenDimTimerFired: the external change is posted first, then the
        // fade-out starts and its completion locks the UI.
        _KSSAutolockTimerPostExternalChangeNotification(true);
        startFadeOutAnimationFromLockSource(KSLockSource::IdleTimer);
        return event->isConsumable();
    case KSFoyerEventType::IdleTimerDidReceiveEvent:
        // Input seen by the cover ends the bulletin limit, as the event server's user-event
        // notification does elsewhere.
        _undimmedForBulletinSinceLastUserEvent = false;
        return event->isConsumable();
    case KSFoyerEventType::DeactivateLayoutElement:
        // The cover goes away, and its idle timer, disabled, has just switched
        // the one user-event timer off (the cover hands each event to its
        // idle timer before its external handlers). The controller's own
        // timer takes over again, or nothing would dim or lock the device.
        resetIdleTimer();
        return false;
    default:
        return false;
    }
}

// Listeners find the source under the same key as in the level-changed notification, so they can
// read it in one way for both.
void KSBacklightController::_postWithSource(std::string_view name, KSBacklightChangeSource source) const {
    NotificationCenter::defaultCenter()->post(std::string(name), nullptr,
                                              Value{{std::string(KSBacklightChangeSourceKey), source}});
}
