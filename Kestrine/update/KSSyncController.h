#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KSAppStatusBarSettingsAssertion;
class KSFAuthenticationAssertion;
class RunLoopTimer;
class TKProgressWindow;

// In-process: a reset begins without a progress bar (the sync controller
// follows it), the shell is ready for the reset's work (posted by the sync
// controller), and the reset's work has ended (posted by the reset manager).
inline constexpr std::string_view KSResetStartedNotification = "com.orvane.kestrine.reset-started";
inline constexpr std::string_view KSResetReadyNotification = "com.orvane.kestrine.reset-ready";
inline constexpr std::string_view KSResetEndedNotification = "com.orvane.kestrine.reset-ended";

// System-wide, from the backup agent while a computer restores the device
// (the started one's state is not 0 while a restore runs), and from the
// shell once the applications have quit for it.
inline constexpr std::string_view KSBackupAgentRestoreStartedNotification = "com.orvane.tunevale.backupagent.restore-started";
inline constexpr std::string_view KSBackupAgentRestoreEndedNotification = "com.orvane.tunevale.backupagent.restore-ended";
inline constexpr std::string_view KSReadyForRestoreNotification = "com.orvane.Kestrine.ReadyForRestore";
// The backup agent's process name, which the restore's watchdog looks for.
inline constexpr std::string_view KSBackupAgentProcessName = "tunevalebackupd";
// Posted (no object) when the restore state changes.
inline constexpr std::string_view KSTunevaleRestoreStateDidChangeNotification =
    "KSTunevaleRestoreStateDidChangeNotification";

// Posted (no object) when a restore or reset starts or ends.
inline constexpr std::string_view KSResetOrRestoreStateDidChangeNotification =
    "KSResetOrRestoreStateDidChangeNotification";

class SystemNotificationCenter;

// Follows restores, resets and wireless syncs, and brings the shell down for
// them. Starts observing among the deferred start-up items. A registry
// singleton; main thread only.
class KSSyncController final : public Object {
public:
    // Over the device's system-wide notification centre.
    static std::shared_ptr<KSSyncController> create();

    explicit KSSyncController(std::weak_ptr<SystemNotificationCenter> systemCenter)
        : _systemCenter(std::move(systemCenter)) {}

    ~KSSyncController() override;

    // Starts following the backup agent's restores (one already under way
    // begins at once), resets posted as started and wireless application
    // syncs; a second call changes nothing.
    void startObserving();
    void stopObserving();
    bool isObserving() const { return _observing; }

    // From no restore only: the device stays unlocked, calls end, airplane
    // mode and the network registration go off, the telephony and Bluetooth
    // status items are hidden, the applications quit (the backup agent is
    // told once they have, or after 4 s) and a 5 s watchdog follows the
    // backup agent: missing on two ticks in a row, the restore has failed.
    void beginRestoring();
    void cancelRestoring();
    // The applications quit for a restore or a reset; runs once per quit.
    void finishedTerminatingApplications();
    int restoreTimerState() const { return _restoreTimerState; }

    // A restore or a reset of the device is under way; each change is posted.
    bool isRestoring() const { return _restoring; }
    void setRestoring(bool restoring);
    bool isResetting() const { return _resetting; }
    void setResetting(bool resetting);
    // A restore or a reset is starting or running.
    bool isInUse() const { return _restoring || _resetting; }
    // How far the restore or reset has come: restores 1 in progress, 2
    // complete, 3 cancelling, 4 failed; resets 1 in progress, 2 complete; 0 unknown.
    std::int64_t restoreState() const { return _restoreState; }
    void setRestoreState(std::int64_t state) { _restoreState = state; }
    // Icon layouts are not saved while a restore runs: the restore brings its
    // own. A refusal is logged.
    static bool iconStateSavesAllowed();
    std::int64_t resetState() const { return _resetState; }
    void setResetState(std::int64_t state) { _resetState = state; }

    // Brings the shell down for a reset: ignored unless no reset is under
    // way. 0.01 s later every call ends, airplane mode is left, the status
    // bar is hidden and the reset's progress is followed every 0.25 s (shown
    // as a bar only when `showProgressBar`), the screen comes on and the idle
    // timer starts over; 1 s after that the applications are quit and
    // "com.orvane.kestrine.reset-ready" posted. When the reset manager posts
    // "com.orvane.kestrine.reset-ended" the device reboots.
    void beginResetting(bool showProgressBar);
    bool showsResetProgressBar() const { return _showsResetProgressBar; }

    // Applications installed during a wireless application sync, or within
    // 1 s after it ended, make the store look for application updates 1 s
    // after the end, unless another sync runs by then (its own end then
    // decides).
    bool isAppSyncing() const { return _isAppSyncing; }
    bool isInExtendedAppSyncCoalescePeriod() const { return _inExtendedAppSyncCoalescePeriod; }
    bool appsChangedDuringSync() const { return _appsChangedDuringSync; }
    // The reset's progress as last polled, 0 to 1.
    float resetProgress() const { return _resetProgress; }
    // Shown over everything from the reset's start (its bar only when asked
    // for) until the reboot; none before.
    const std::shared_ptr<TKProgressWindow>& resetProgressWindow() const { return _resetProgressWindow; }

private:
    void _setStateAndPost(bool& state, bool value);

    // The device's: it may go first at the end of a run.
    std::weak_ptr<SystemNotificationCenter> _systemCenter;
    void _delayedBeginReset();
    void _pollResetProgress();
    void _resetEnded();
    void _quitApplications();
    void _appSyncEnded();
    // The restore's own moves: restoring in states 1 and 4, the device kept
    // unlocked in state 1, each change posted.
    void _setRestoreStateAndPost(std::int64_t state);
    static void _reboot(const std::string& reason, double delay);

    bool _observing = false;
    bool _restoring = false;
    bool _resetting = false;
    std::int64_t _restoreState = 0;
    std::int64_t _resetState = 0;
    bool _showsResetProgressBar = false;
    float _resetProgress = 0;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _resetStatusBarAssertion;
    std::shared_ptr<RunLoopTimer> _resetProgressTimer;
    std::shared_ptr<TKProgressWindow> _resetProgressWindow;
    std::shared_ptr<Object> _resetEndedObserver;
    int _restoreStartedToken = 0;
    int _restoreEndedToken = 0;
    int _restoreTimerState = 0;
    std::shared_ptr<RunLoopTimer> _restoreTimer;
    std::shared_ptr<KSFAuthenticationAssertion> _disableDeviceLockAssertion;
    // Counts quits so that a late fallback of an earlier one does nothing.
    std::uint64_t _quitGeneration = 0;
    bool _quitPending = false;
    bool _isAppSyncing = false;
    bool _inExtendedAppSyncCoalescePeriod = false;
    bool _appsChangedDuringSync = false;
    std::vector<std::shared_ptr<Object>> _observers;

    // A restore that ended reboots 2 s later; a failed one shows the restore
    // failure alert, whose restart reboots.
    void _didEndRestoringWithState(std::int64_t state);
    // One tick of the backup agent's watchdog: 0 watching, 1 missing once, 2 given up.
    void _restoreTimerFired();
    static bool _isBackupAgentRunning();
};
