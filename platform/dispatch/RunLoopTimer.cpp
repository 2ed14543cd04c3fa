/*
 * Keeps a timer's schedule in media time and runs its block when due. The factories turn a delay
 * or a date into the first fire time; the run loop then reads fireTime and calls fireIfDue, which
 * updates the schedule under the mutex and calls the block after releasing it.
 */
#include "dispatch/RunLoopTimer.h"

#include "dispatch/Scheduler.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"

#include <algorithm>
#include <cmath>

RunLoopTimer::RunLoopTimer(TimeInterval firstFireTime, TimeInterval interval, bool repeats, Block block)
    : _anchor(firstFireTime), _interval(repeats ? interval : 0), _repeats(repeats), _block(std::move(block)) {
    KS_PARAMETER_ASSERT(_block != nullptr);
    KS_PARAMETER_ASSERT(!std::isnan(firstFireTime));
    KS_PARAMETER_ASSERT(!repeats || (interval > 0 && std::isfinite(interval)));
}

std::shared_ptr<RunLoopTimer> RunLoopTimer::withTimeInterval(TimeInterval interval, bool repeats,
                                                             Block block) {
    KS_PARAMETER_ASSERT(!std::isnan(interval));
    TimeInterval first = Clock::current().mediaTime() + std::max(interval, 0.0);
    return std::shared_ptr<RunLoopTimer>(new RunLoopTimer(first, interval, repeats, std::move(block)));
}

std::shared_ptr<RunLoopTimer> RunLoopTimer::withFireDate(Date fireDate, TimeInterval interval, bool repeats,
                                                         Block block) {
    Clock& clock = Clock::current();
    // A date 3 seconds ahead at media time 40 gives 43; a past date gives 40, due at once. Later
    // changes to the wall clock do not move it.
    TimeInterval first = clock.mediaTime() + std::max(fireDate.timeIntervalSinceDate(clock.now()), 0.0);
    return std::shared_ptr<RunLoopTimer>(new RunLoopTimer(first, interval, repeats, std::move(block)));
}

Date RunLoopTimer::fireDate() const {
    Clock& clock = Clock::current();
    return clock.now().dateByAddingTimeInterval(fireTime() - clock.mediaTime());
}

bool RunLoopTimer::isValid() const {
    std::lock_guard lock(_mutex);
    return _valid;
}

void RunLoopTimer::invalidate() {
    Block released;
    std::lock_guard lock(_mutex);
    _valid = false;
    released = std::move(_block);
}

TimeInterval RunLoopTimer::fireTime() const {
    std::lock_guard lock(_mutex);
    // Multiplied rather than summed, so rounding errors do not build up: anchor 10, interval 0.5
    // and repetition 3 give 11.5. The interval is 0 for a timer that does not repeat.
    return _anchor + static_cast<TimeInterval>(_repetition) * _interval;
}

bool RunLoopTimer::fireIfDue(TimeInterval now) {
    Block block;
    {
        std::lock_guard lock(_mutex);
        if (!_valid || !Scheduler::isDue(_anchor + static_cast<TimeInterval>(_repetition) * _interval, now)) {
            return false;
        }
        if (_repeats) {
            // Moved on before the block runs, so a nested turn works with the new repetition.
            _repetition = Scheduler::nextRepetition(_anchor, _interval, _repetition, now);
            block = _block;
        } else {
            _valid = false;
            block = std::move(_block);
        }
    }
    // The local block stays alive through the call even if it invalidates its own timer.
    block(*this);
    return true;
}
