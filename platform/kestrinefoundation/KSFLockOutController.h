#pragma once

#include "kestrinefoundation/KSFDeviceBlockTimer.h"
#include "kestrinefoundation/KSFLockOutStatusProvider.h"
#include "kestrinefoundation/KSSecurityDefaults.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Posted (no object) when the device becomes blocked or is freed.
inline constexpr std::string_view KSFDeviceBlockStateDidChangeNotification =
    "KSFDeviceBlockStateDidChangeNotification";

// Counts wrong passcodes in a row and blocks the device by the block timer's
// steps. The count and the block are written to
// "<home>/Library/Kestrine/DeviceLockOut.plist" (atomically) before the
// attempt's result is handed on, so that ending the process after a wrong
// passcode neither forgets it nor lifts the block; while a timed block runs,
// what is left of it is written again every minute, so that a restart
// resumes it about where it was whatever the wall clock says. The count is
// also recorded in the security preferences (KSSecurityDefaults), another
// file in another folder, so that a state file that is gone, unreadable,
// out of range or older than that record counts as blocked instead of
// starting the count again.
//
// Before a passcode is judged, the state a wrong one leaves is kept, so that
// no end of the process between the judgement and its note buys a fresh
// attempt. When the disk has no room for a new file, the state is written
// over the last one in place. When it cannot be kept at all, attempts cannot
// be counted: the device counts as blocked, every attempt is refused, and
// keeping the state is tried again every minute until it works. A restart
// meanwhile changes nothing: the first attempt after it meets the same
// refusal. A registry singleton; main thread only.
class KSFLockOutController final : public Object, public KSFLockOutStatusProvider {
public:
    static std::shared_ptr<KSFLockOutController> sharedInstance();
    static std::shared_ptr<KSFLockOutController> sharedInstanceIfExists();

    // Reads the kept state. A file that cannot be read is logged and kept
    // aside as "<name>.corrupt-<n>". While no wrong passcode is recorded, the
    // count then starts at the last free attempt, so the next wrong passcode
    // blocks (a lost count must not buy fresh attempts); once one is
    // recorded, a state that is gone or cannot be trusted blocks the device
    // at once, for at least the first block and for as long as the recorded
    // count calls for.
    KSFLockOutController();

    bool isBlocked() const override {
        return _blockTimer.isRunning() || _thermallyBlocked || _attemptsUncountableReason.has_value();
    }
    bool isThermallyBlocked() const override { return _thermallyBlocked; }
    // The thermal monitor blocks the device while it is too hot.
    void setThermallyBlocked(bool blocked);
    // A passcode is set and the user has not proved who they are.
    bool isLockedOut() const override;

    int failedAttemptCount() const override { return _failedAttempts; }
    // Seconds still to wait; negative while blocked without end; 0 when free.
    TimeInterval blockTimeRemaining() const { return _blockTimer.remaining(); }

    // Before a passcode is judged: keeps the count one higher and the block
    // that count calls for, as a wrong passcode leaves them. Answers NO when
    // that cannot be kept: the attempt must be refused, and the device is
    // blocked while attempts cannot be counted.
    bool noteAttemptWillBeJudged();
    // Why passcode attempts cannot be counted now (the device is blocked
    // meanwhile); nothing while they can.
    const std::optional<std::string>& attemptsUncountableReason() const { return _attemptsUncountableReason; }
    // A wrong passcode (or an empty one): counts it, starts the block its
    // count calls for, and keeps both. Answers whether they were kept (by
    // now, or before the passcode was judged).
    bool noteFailedAttempt();
    // A right passcode: the count starts again.
    void noteSuccessfulAttempt();
    // The owner blocks the device without end (YES), or frees it (NO), which
    // also starts the count again.
    void setBlocked(bool blocked);

    static std::string stateFilePath();

    // How often what is left of a timed block is written again.
    static constexpr TimeInterval kRemainderRefreshInterval = 60;
    // How often keeping the state is tried again while attempts cannot be counted.
    static constexpr TimeInterval kUncountableRetryInterval = 60;

private:
    void _load();
    // The state cannot be trusted: blocks as _load says, and keeps that.
    void _blockForUntrustedStateBecause(const std::string& reason);
    // Keeps the current state, or logs why it could not.
    bool _save();
    // Keeps `count` and `block`; answers why they could not be kept.
    std::optional<std::string> _keep(int count, const KSFDeviceBlockTimer& block);
    void _scheduleRemainderRefresh();
    void _scheduleUncountableRetry();
    void _noteBlockedChangedFrom(bool wasBlocked) const;

    int _failedAttempts = 0;
    // The count in the security preferences, as last written there.
    std::int64_t _recordedFailedAttempts = 0;
    bool _thermallyBlocked = false;
    bool _remainderRefreshScheduled = false;
    // The state kept counts an attempt being judged as wrong.
    bool _attemptBeingJudged = false;
    std::optional<std::string> _attemptsUncountableReason;
    bool _uncountableRetryScheduled = false;
    KSFDeviceBlockTimer _blockTimer;
    std::shared_ptr<KSSecurityDefaults> _securityDefaults;
};
