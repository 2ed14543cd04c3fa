/*
 * Turns a wall-clock date into a run loop wait that is measured again after each wake and checked
 * again before firing. Scheduling registers a wake observer and arms a one-shot timer; both hold
 * the object weakly, so it has to be owned by a shared pointer, and dropping the last owner
 * cancels the wait.
 */
#include "power/PersistentTimer.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/Clock.h"
#include "power/SystemPower.h"

#include <algorithm>
#include <utility>

PersistentTimer::PersistentTimer(Date fireDate, std::string serviceIdentifier, Options options, Block block)
    : _fireDate(fireDate), _serviceIdentifier(std::move(serviceIdentifier)), _options(options),
      _block(std::move(block)) {}

PersistentTimer::~PersistentTimer() {
    invalidate();
}

void PersistentTimer::scheduleInRunLoop(RunLoop& runLoop) {
    if (!isValid() || _runLoop) {
        return;
    }
    _runLoop = &runLoop;
    // The run loop's timers run on media time, which stands still while the
    // device sleeps: each wake measures the rest of the wait again.
    const std::weak_ptr<PersistentTimer> weakSelf = sharedFromThis<PersistentTimer>();
    _wakeObserver = SystemPower::sharedInstance()->addWakeObserver([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_arm();
        }
    });
    _arm();
}

void PersistentTimer::invalidate() {
    // An empty block is what marks the timer invalid, so it cannot be scheduled again.
    _block = nullptr;
    if (_timer) {
        _timer->invalidate();
        _timer = nullptr;
    }
    if (_wakeObserver != 0) {
        SystemPower::sharedInstance()->removeWakeObserver(std::exchange(_wakeObserver, 0));
    }
}

void PersistentTimer::_arm() {
    if (!isValid() || !_runLoop) {
        return;
    }
    if (_timer) {
        _timer->invalidate();
    }
    // With 60 seconds to go, 10 awake and 40 asleep, the wake arms a wait of 10; a date already
    // past gives 0.
    const TimeInterval wait = std::max(_fireDate.timeIntervalSinceDate(Clock::current().now()), 0.0);
    const std::weak_ptr<PersistentTimer> weakSelf = sharedFromThis<PersistentTimer>();
    _timer = RunLoopTimer::withTimeInterval(wait, false, [weakSelf](RunLoopTimer&) {
        if (const auto self = weakSelf.lock()) {
            self->_timer = nullptr;
            self->_fire();
        }
    });
    _runLoop->addTimerForMode(_timer, RunLoopMode::Common);
}

void PersistentTimer::_fire() {
    // The wall clock was set back during the wait: never early.
    if (Clock::current().now() < _fireDate) {
        _arm();
        return;
    }
    // Taken out first, so the block can call invalidate() without destroying itself while it runs.
    Block block = std::exchange(_block, nullptr);
    invalidate();
    if (block) {
        block(*this);
    }
}
