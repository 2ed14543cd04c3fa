/*
 * Runs a handler on a queue at times fixed by an anchor and an interval, using one scheduler event
 * at a time. When the event falls due, fire arms the next one and queues a delivery, or only notes
 * the fire while suspended; deliver then runs the handler outside the lock. The arm, disarm and
 * queueDelivery helpers expect _mutex to be held by their caller.
 */
#include "dispatch/DispatchTimer.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/Scheduler.h"
#include "foundation/InternalInconsistencyException.h"

#include <algorithm>
#include <cmath>

DispatchTimer::DispatchTimer(std::shared_ptr<DispatchQueue> queue) : _queue(std::move(queue)) {
    KS_PARAMETER_ASSERT(_queue != nullptr);
}

std::shared_ptr<DispatchTimer> DispatchTimer::withQueue(std::shared_ptr<DispatchQueue> queue) {
    return std::shared_ptr<DispatchTimer>(new DispatchTimer(std::move(queue)));
}

DispatchTimer::~DispatchTimer() {
    std::lock_guard lock(_mutex);
    disarm();
}

std::weak_ptr<DispatchTimer> DispatchTimer::weakSelf() {
    return std::static_pointer_cast<DispatchTimer>(shared_from_this());
}

void DispatchTimer::setTimer(TimeInterval start, TimeInterval interval, TimeInterval) {
    KS_PARAMETER_ASSERT(!std::isnan(start));
    KS_PARAMETER_ASSERT(interval == DispatchTimeForever || (interval > 0 && std::isfinite(interval)));
    auto scheduler = Scheduler::shared();
    std::lock_guard lock(_mutex);
    if (_cancelled) {
        return;
    }
    disarm();
    // Outdates any event of the earlier setting that is already on its way to fire.
    ++_generation;
    // A negative start counts as now: at media time 100, -5 gives an anchor of 100, and 2 gives
    // 102.
    _anchor = scheduler->clock().mediaTime() + std::max(start, 0.0);
    _interval = interval;
    _repetition = 0;
    _firedWhileSuspended = false;
    arm(*scheduler, _anchor);
}

void DispatchTimer::setEventHandler(std::function<void()> handler) {
    std::lock_guard lock(_mutex);
    if (!_cancelled) {
        _handler = std::move(handler);
    }
}

void DispatchTimer::resume() {
    auto scheduler = Scheduler::shared();
    std::lock_guard lock(_mutex);
    KS_ASSERT(_suspensions > 0, "DispatchTimer resumed more often than suspended");
    if (--_suspensions == 0 && _firedWhileSuspended && !_cancelled) {
        _firedWhileSuspended = false;
        queueDelivery(*scheduler);
    }
}

void DispatchTimer::suspend() {
    std::lock_guard lock(_mutex);
    ++_suspensions;
}

void DispatchTimer::cancel() {
    // Declared before the lock, so the handler is destroyed after unlocking; destructors of what
    // it captured may then call this timer.
    std::function<void()> released;
    std::lock_guard lock(_mutex);
    _cancelled = true;
    disarm();
    released = std::move(_handler);
}

bool DispatchTimer::isCancelled() const {
    std::lock_guard lock(_mutex);
    return _cancelled;
}

void DispatchTimer::arm(Scheduler& scheduler, TimeInterval due) {
    _event =
        scheduler.schedule(due, _queue, [weak = weakSelf(), generation = _generation](Scheduler& releasing) {
            if (auto timer = weak.lock()) {
                timer->fire(releasing, generation);
            }
        });
    // Kept so that disarm unschedules from the scheduler holding the event, even if the shared one
    // has changed; weak, as that scheduler may be gone.
    _scheduler = scheduler.weak_from_this();
}

void DispatchTimer::disarm() {
    if (_event) {
        if (auto scheduler = _scheduler.lock()) {
            scheduler->unschedule(*_event);
        }
        _event.reset();
    }
}

void DispatchTimer::fire(Scheduler& scheduler, std::uint64_t generation) {
    std::lock_guard lock(_mutex);
    if (_cancelled || generation != _generation) {
        return;
    }
    _event.reset();
    if (_interval != DispatchTimeForever) {
        _repetition =
            Scheduler::nextRepetition(_anchor, _interval, _repetition, scheduler.clock().mediaTime());
        // Computed from the anchor, so lateness does not add up: anchor 100, interval 0.5 and
        // repetition 3 give 101.5.
        arm(scheduler, _anchor + static_cast<TimeInterval>(_repetition) * _interval);
    }
    if (_suspensions > 0) {
        _firedWhileSuspended = true;
    } else {
        queueDelivery(scheduler);
    }
}

void DispatchTimer::queueDelivery(Scheduler& scheduler) {
    // A delivery still waiting to run stands for this fire as well, which merges the two.
    if (_deliveryQueued) {
        return;
    }
    _deliveryQueued = true;
    scheduler.async(_queue, [weak = weakSelf()] {
        if (auto timer = weak.lock()) {
            timer->deliver();
        }
    });
}

void DispatchTimer::deliver() {
    std::function<void()> handler;
    {
        std::lock_guard lock(_mutex);
        // Cleared before the handler runs, so a fire during the handler queues a new delivery.
        _deliveryQueued = false;
        if (_cancelled) {
            return;
        }
        if (_suspensions > 0) {
            // Suspended after the delivery was queued: the fire is kept for resume instead of
            // being lost.
            _firedWhileSuspended = true;
            return;
        }
        // Copied, not moved, because a repeating timer needs it again.
        handler = _handler;
    }
    if (handler) {
        handler();
    }
}
