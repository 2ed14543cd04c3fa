#pragma once

#include "foundation/Date.h"

#include <optional>

// How long the device stays blocked after a wrong passcode. The block runs on
// the monotonic clock, so setting the wall clock back never shortens it; it is
// kept across restarts as its start on the wall clock and its length, and a
// restore that finds the wall clock before the start counts no time as passed.
class KSFDeviceBlockTimer {
public:
    // Wrong passcodes in a row that never block.
    static constexpr int kAttemptsBeforeFirstBlock = 5;

    // The block that follows the `failedAttempts`-th wrong passcode in a row:
    // none for the first five, then 1, 5, 15 and 60 minutes; from the tenth
    // on the block never ends by itself (nothing: no block; a negative
    // length: a block without end).
    static std::optional<TimeInterval> blockDurationAfterFailedAttempts(int failedAttempts);

    // Starts a block of `duration` seconds now; a negative length never ends.
    void start(TimeInterval duration);
    // Takes back a kept block that began at `startDate` on the wall clock.
    void restore(Date startDate, TimeInterval duration);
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
