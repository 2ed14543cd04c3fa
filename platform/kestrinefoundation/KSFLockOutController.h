#pragma once

#include "kestrinefoundation/KSFDeviceBlockTimer.h"
#include "kestrinefoundation/KSFLockOutStatusProvider.h"

#include "foundation/Object.h"

#include <memory>
#include <string>
#include <string_view>

// Posted (no object) when the device becomes blocked or is freed.
inline constexpr std::string_view KSFDeviceBlockStateDidChangeNotification =
    "KSFDeviceBlockStateDidChangeNotification";

// Counts wrong passcodes in a row and blocks the device by the block timer's
// steps. The count and the block are written to
// "<home>/Library/Kestrine/DeviceLockOut.plist" (atomically) before the
// attempt's result is handed on, so that ending the process after a wrong
// passcode neither forgets it nor lifts the block. A registry singleton;
// main thread only.
class KSFLockOutController final : public Object, public KSFLockOutStatusProvider {
public:
    static std::shared_ptr<KSFLockOutController> sharedInstance();
    static std::shared_ptr<KSFLockOutController> sharedInstanceIfExists();

    // Reads the kept state; a file that cannot be read is logged and kept
    // aside as "<name>.corrupt-<n>", and the count then starts at the last
    // free attempt, so the next wrong passcode blocks (a lost count must not
    // buy fresh attempts).
    KSFLockOutController();

    bool isBlocked() const override { return _blockTimer.isRunning() || _thermallyBlocked; }
    bool isThermallyBlocked() const override { return _thermallyBlocked; }
    // The thermal monitor blocks the device while it is too hot.
    void setThermallyBlocked(bool blocked);
    // A passcode is set and the user has not proved who they are.
    bool isLockedOut() const override;

    int failedAttemptCount() const { return _failedAttempts; }
    // Seconds still to wait; negative while blocked without end; 0 when free.
    TimeInterval blockTimeRemaining() const { return _blockTimer.remaining(); }

    // A wrong passcode (or an empty one): counts it, starts the block its
    // count calls for, and keeps both. Answers whether they were kept.
    bool noteFailedAttempt();
    // A right passcode: the count starts again.
    void noteSuccessfulAttempt();
    // The owner blocks the device without end (YES), or frees it (NO), which
    // also starts the count again.
    void setBlocked(bool blocked);

    static std::string stateFilePath();

private:
    void _load();
    bool _save() const;
    void _noteBlockedChangedFrom(bool wasBlocked) const;

    int _failedAttempts = 0;
    bool _thermallyBlocked = false;
    KSFDeviceBlockTimer _blockTimer;
};
