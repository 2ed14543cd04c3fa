#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string_view>

class KSAppStatusBarSettingsAssertion;
class RunLoopTimer;

// In-process: the shell is ready for the reset's work (posted by the sync
// controller), and the reset's work has ended (posted by the reset manager).
inline constexpr std::string_view KSResetReadyNotification = "com.orvane.kestrine.reset-ready";
inline constexpr std::string_view KSResetEndedNotification = "com.orvane.kestrine.reset-ended";

// Posted (no object) when a restore or reset starts or ends.
inline constexpr std::string_view KSResetOrRestoreStateDidChangeNotification =
    "KSResetOrRestoreStateDidChangeNotification";

// Follows restores, resets and wireless syncs, and brings the shell down for
// them. Starts observing among the deferred start-up items. A registry
// singleton; main thread only.
class KSSyncController final : public Object {
public:
    static std::shared_ptr<KSSyncController> sharedInstance();
    static std::shared_ptr<KSSyncController> sharedInstanceIfExists();

    KSSyncController() = default;

    // Starts following restores, resets and syncs; a second call changes nothing.
    void startObserving() { _observing = true; }
    bool isObserving() const { return _observing; }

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
    // The reset's progress as last polled, 0 to 1.
    float resetProgress() const { return _resetProgress; }

private:
    void _setStateAndPost(bool& state, bool value);
    void _delayedBeginReset();
    void _pollResetProgress();
    void _resetEnded();

    bool _observing = false;
    bool _restoring = false;
    bool _resetting = false;
    std::int64_t _restoreState = 0;
    std::int64_t _resetState = 0;
    bool _showsResetProgressBar = false;
    float _resetProgress = 0;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _resetStatusBarAssertion;
    std::shared_ptr<RunLoopTimer> _resetProgressTimer;
    std::shared_ptr<Object> _resetEndedObserver;
};
