/*
 * Picks the length of a block from the count of wrong passcodes and counts it down on media time.
 * The wall-clock start serves only for keeping and restoring; an empty duration means idle.
 */
#include "kestrinefoundation/KSFDeviceBlockTimer.h"

#include "foundation/Clock.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr TimeInterval kBlockSteps[] = {60.0, 300.0, 900.0, 3600.0};
static_assert(KSFDeviceBlockTimer::kAttemptsBeforePermanentBlock ==
              KSFDeviceBlockTimer::kAttemptsBeforeFirstBlock + static_cast<int>(std::size(kBlockSteps)));

} // namespace

std::optional<TimeInterval> KSFDeviceBlockTimer::blockDurationAfterFailedAttempts(int failedAttempts) {
    if (failedAttempts <= KSFDeviceBlockTimer::kAttemptsBeforeFirstBlock) {
        return std::nullopt;
    }
    if (failedAttempts > KSFDeviceBlockTimer::kAttemptsBeforePermanentBlock) {
        return -1.0;
    }
    // The sixth failure gives 6 - 5 - 1 = 0, so 60 seconds; the ninth gives index 3, the last
    // step.
    return kBlockSteps[failedAttempts - KSFDeviceBlockTimer::kAttemptsBeforeFirstBlock - 1];
}

void KSFDeviceBlockTimer::start(TimeInterval duration) {
    _duration = duration;
    _startDate = Clock::current().now();
    _startMediaTime = Clock::current().mediaTime();
}

void KSFDeviceBlockTimer::restore(Date startDate, TimeInterval duration, std::optional<TimeInterval> remainder) {
    const Clock& clock = Clock::current();
    _duration = duration;
    _startDate = startDate;
    // Must come before the clamps, whose upper bound may not lie below zero.
    if (duration < 0) {
        _startMediaTime = clock.mediaTime();
        return;
    }
    const TimeInterval wallClockRemainder =
        duration - std::clamp(clock.now().timeIntervalSinceDate(startDate), 0.0, duration);
    const TimeInterval left = std::max(std::clamp(remainder.value_or(duration), 0.0, duration), wallClockRemainder);
    // Backdates the start. With 300 seconds, 100 passed by the wall clock and 250 kept, left is
    // max(250, 200) = 250, so the start lies 50 seconds back.
    _startMediaTime = clock.mediaTime() - (duration - left);
}

void KSFDeviceBlockTimer::cancel() {
    _duration.reset();
}

bool KSFDeviceBlockTimer::isRunning() const {
    return isPermanent() || remaining() > 0;
}

TimeInterval KSFDeviceBlockTimer::remaining() const {
    if (!_duration) {
        return 0;
    }
    if (isPermanent()) {
        return -1;
    }
    const TimeInterval passed = Clock::current().mediaTime() - _startMediaTime;
    return std::max(0.0, *_duration - passed);
}
