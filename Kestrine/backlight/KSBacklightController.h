#pragma once

#include "base/KSNotifications.h"

#include "backlight/KSPocketStateMonitor.h"
#include "foundation/Object.h"
#include "workspace/KSBacklightChangeSource.h"
#include "workspace/KSFoyerExternalEventHandling.h"
#include "workspace/KSLockSource.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class RunLoopTimer;
class UserDefaultsObservation;

// Posted in process by the backlight controller; the user info holds numbers
// under the keys below.
inline constexpr std::string_view KSBacklightAboutToUndimNotification = "KSBacklightAboutToUndimNotification";
inline constexpr std::string_view KSBacklightLevelChangedNotification = "KSBacklightLevelChangedNotification";
inline constexpr std::string_view KSBacklightWillTurnOnWhileUILockedNotification =
    "KSBacklightWillTurnOnWhileUILockedNotification";
inline constexpr std::string_view KSUserEventOccurredNotification = "KSUserEventOccurredNotification";
// Posted (no object) each time the older lock screen's short idle timer is armed.
inline constexpr std::string_view KSBacklightResetLockScreenIdleTimerNotification =
    "KSBacklightResetLockScreenIdleTimerNotification";
inline constexpr std::string_view KSBacklightChangeSourceKey = "KSBacklightChangeSourceKey";
inline constexpr std::string_view KSBacklightOldFactorKey = "KSBacklightOldFactorKey";
inline constexpr std::string_view KSBacklightNewFactorKey = "KSBacklightNewFactorKey";

// The one owner of the main display's on, dim and off state, and of the
// shell's idle timer. Every request to light, undim, dim or darken the screen
// names a backlight change source and is decided here; a request that is not
// honoured is logged with its reason and ignored, never an error. When the
// user is idle for the dim duration the screen dims to a warning level, and
// an auto-lock timer then fades it out and locks the UI. Features hold the
// idle timer off by reason. A registry singleton; main thread only.
class KSBacklightController final : public Object,
                                    public KSFoyerExternalEventHandling,
                                    public KSPocketStateMonitorObserver {
public:
    using Completion = std::function<void()>;

    // The idle warning level and the proximity level of a tethered display.
    static constexpr float kIdleWarningFactor = 0.05f;
    static constexpr float kDimmedForProxFactor = 0.01f;

    static std::shared_ptr<KSBacklightController> create();

    KSBacklightController() = default;
    ~KSBacklightController() override;

    // Idle sleep is held off for the reason "backlight" while the screen is
    // lit, and for a moment after it goes dark.
    void preventIdleSleep();
    void allowIdleSleep();
    // Only while the last requested factor is 0: held off for that long.
    void preventIdleSleepForNumberOfSeconds(float seconds);

    // Screen state, from the last requested factor.
    bool screenIsOn() const;
    bool screenIsDim() const;
    bool shouldTurnOnScreenForBacklightSource(KSBacklightChangeSource source) const;
    bool isPendingScreenUnblankAfterCACommit() const { return _isPendingScreenUnblankAfterCACommit; }

    // Idle timer and undim.
    void resetIdleTimer();
    void resetIdleTimerAndUndimForSource(KSBacklightChangeSource source);
    void clearIdleTimer();
    // The lock screen's short idle timer, and its length as long as
    // notifications are on it.
    static constexpr double kDefaultLockScreenDimInterval = 6;
    static constexpr double kDefaultLockScreenDimIntervalWhenNotificationsPresent = 10;
    // Restart the lock screen's idle timer, with its own length or the given
    // one, or switch it off. With the older lock screen this controller runs
    // that timer on the event server's user-event timer; the cover pages run
    // it themselves and choose its length, so they are only told to restart it.
    void resetLockScreenIdleTimer();
    void resetLockScreenIdleTimerWithDuration(double duration);
    void cancelLockScreenIdleTimer();
    // Adds (true) or removes (false) a reason that holds the idle timer off; a
    // reason is held once however often it is added. No reason: nothing.
    void setIdleTimerDisabledForReason(bool disabled, const std::string& reason);
    bool isIdleTimerDisabled() const { return !_idleTimerDisabledReasons.empty(); }
    const std::set<std::string>& idleTimerDisabledReasons() const { return _idleTimerDisabledReasons; }
    void startAllowingIdleTimer();
    void dimForIdleWarning();
    // Reloads the dim and lock defaults on the main queue, then resets the idle timer.
    void autoLockPrefsChanged();
    // Re-reads the backlight-logging switch: while on, each backlight
    // animation also logs the call stack that asked for it.
    void reloadDefaults();
    // Seconds; -1 never.
    float autoDimTime() const { return _autoDimTime; }
    float autoLockTime() const { return _autoLockTime; }
    // The lock duration must not be 0; a negative one is left as it is.
    void adjustIdleLockDuration(double& lockDuration, double* dimDuration) const;

    // Backlight factor.
    void setBacklightFactor(float factor, KSBacklightChangeSource source);
    void animateBacklightToFactor(float factor, double duration, KSBacklightChangeSource source,
                                  Completion completion);
    void turnOnScreenFullyWithBacklightSource(KSBacklightChangeSource source);
    // Fades the screen out and locks the UI for the lock source once it is off.
    void startFadeOutAnimationFromLockSource(KSLockSource lockSource);
    void setBacklightFactorPending(float factor);
    void setBacklightFactorToZeroForProx();
    void restoreBacklightFactorForProx();

    // The event server's idle-timer mode this controller last set (0: off).
    int lastRWUserEventTimerMode() const { return _lastRWUserEventTimerMode; }

    // The screen follows the pocket: covered (in a pocket, face down) it
    // wakes for the pocket state, uncovered the idle timer restarts. The lock
    // screen handles pocket changes itself while the UI is locked.
    void pocketStateMonitorPocketStateDidChangeFromTo(KSPocketStateMonitor& monitor, std::int64_t oldState,
                                                      std::int64_t newState) override;

    // Cover-page participant.
    std::string foyerIdentifier() const override { return "KSBacklightController"; }
    KSFoyerParticipantState participantState() const override { return KSFoyerParticipantState::Active; }
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;
    bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>&) const override { return false; }

private:
    void _startObserving();
    void _resetIdleTimerAndUndim(bool undim, KSBacklightChangeSource source);
    // Tells the cover pages, when they are the lock screen, to reset their idle timer.
    void _sendResetIdleTimerAction();
    // Whether a source that may not light the screen finds it lit already.
    bool _screenIsAlreadyLit() const;
    void _undim(KSBacklightChangeSource source);
    // Runs after the minimal backlight under a lock-screen fade-in was set.
    void _performDeferredBacklightRampWork(bool sendWillTurnOnNotification, KSBacklightChangeSource source);
    void _setRWEventTimerMode(int mode, float duration);
    void _userEventsDidIdle();
    void _didIdle();
    void _invalidateAutoLockTimer();
    void _autoLockTimerFired();
    void _cancelSetBacklightFactorToZeroAfterDelay();
    void _cancelDelayedAllowIdleSleep();
    void _setBacklightFactorToZeroForProx();
    void _reloadAutoLockDefaults();
    void _setDeviceDefaultTimes();
    bool _isPluggedInAndToldNotToDimOrLock() const;
    // The modem holds the device in emergency callback mode.
    static bool inEmergencyCallbackMode();
    void _postWithSource(std::string_view name, KSBacklightChangeSource source) const;
    // The older lock screen's short idle timer: on while it is in front and
    // wants it, re-armed by the user's input, fading the screen out when it
    // runs out.
    bool _lockScreenWantsUserEventNotifications() const;
    double _currentLockScreenIdleTimerInterval() const;
    void _resetLockScreenIdleTimerWithDurationMode(double duration, std::int32_t mode);
    void _userEventOccurred();
    void _userEventPresenceTimerExpired();
    void _lockScreenDimTimerFired();

    int _lastRWUserEventTimerMode = 0;
    std::shared_ptr<RunLoopTimer> _autoLockTimer;
    std::shared_ptr<RunLoopTimer> _proxZeroingTimer;
    std::shared_ptr<RunLoopTimer> _allowIdleSleepTimer;
    double _lastTimeIdleCausedDim = 0;
    double _nextLockDurationAfterDim = 0;
    bool _disableAutoDimming = false;
    double _minimumLockIdleTime = 0;
    std::set<std::string> _idleTimerDisabledReasons;
    bool _isPendingScreenUnblankAfterCACommit = false;
    bool _undimmedForBulletinSinceLastUserEvent = false;
    bool _allowIdleTimerToBeReset = false;
    // The cover pages are the lock screen: they run the lock-screen idle
    // timer and tell this controller when to dim and lock.
    bool _useFoyer = false;
    bool _backlightLoggingEnabled = false;
    float _autoDimTime = -1;
    float _autoLockTime = -1;
    bool _dontDimOrLockWhileConnectedToPower = false;
    std::vector<int> _userEventTokens;
    std::shared_ptr<Object> _unblankObserverToken;
    std::shared_ptr<Object> _batterySaverObserverToken;
    std::shared_ptr<UserDefaultsObservation> _powerPreferenceObservation;

    friend class KSBacklightControllerTestApi;

    void _undimFromSource(KSBacklightChangeSource source);
    double _nextIdleTimeDuration() const;
    double _nextLockTimeDuration() const;
    void _animateBacklightToFactor(float factor, double duration, KSBacklightChangeSource source,
                                   bool silently, Completion completion);
};
