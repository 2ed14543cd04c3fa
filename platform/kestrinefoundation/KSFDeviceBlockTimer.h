#pragma once

#include "foundation/Date.h"

#include <optional>

// How long the device stays blocked after a wrong passcode. The block runs on
// the monotonic clock, so setting the wall clock never shortens it while the
// device is up. It is kept across restarts as its start on the wall clock, its
// length and what was left of it when last kept; a restore resumes with the
// larger of what was left and what the wall clock says is left, so a wall
// clock set forward across a restart does not end it (the price: time while
// nothing runs does not count).
class KSFDeviceBlockTimer {
public:
    // Wrong passcodes in a row that never block.
    static constexpr int kAttemptsBeforeFirstBlock = 5;
    // Wrong passcodes in a row after which a block never ends by itself.
    static constexpr int kAttemptsBeforePermanentBlock = kAttemptsBeforeFirstBlock + 4;

    // The block that follows the `failedAttempts`-th wrong passcode in a row:
    // none for the first five, then 1, 5, 15 and 60 minutes; from the tenth
    // on the block never ends by itself (nothing: no block; a negative
    // length: a block without end).
    static std::optional<TimeInterval> blockDurationAfterFailedAttempts(int failedAttempts);

    // Starts a block of `duration` seconds now; a negative length never ends.
    void start(TimeInterval duration);
    // Takes back a kept block that began at `startDate` on the wall clock,
    // `remainder` seconds of it left when it was kept (nothing: all of it).
    void restore(Date startDate, TimeInterval duration, std::optional<TimeInterval> remainder);
    void cancel();

    bool isRunning() const;
    bool isPermanent() const { return _duration && *_duration < 0; }
    // Seconds still to wait; 0 when not running, negative for a block without end.
    TimeInterval remaining() const;
    // The kept form: the wall-clock start and the length (nothing when idle).
    std::optional<Date> startDate() const { return _duration ? std::optional<Date>(_startDate) : std::nullopt; }
    std::optional<TimeInterval> duration() const { return _duration; }

private:
    std::optional<TimeInterval> _duration;
    Date _startDate;
    TimeInterval _startMediaTime = 0;
};
