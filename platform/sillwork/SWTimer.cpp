/*
 * Runs a handler once or repeatedly on a dispatch queue by wrapping a dispatch timer source. Each
 * schedule makes a new source and a new generation number, which the source's event handler
 * carries back, and a fire whose number is no longer current is dropped. Source, handler, interval
 * and generation change together under one mutex, but handlers are called and old sources
 * cancelled after it is released.
 */
#include "sillwork/SWTimer.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/DispatchTime.h"
#include "dispatch/DispatchTimer.h"
#include "foundation/InternalInconsistencyException.h"

#include <cmath>
#include <utility>

SWTimer::SWTimer(std::string identifier) : _identifier(std::move(identifier)) {}

void SWTimer::scheduleWithFireIntervalQueueHandler(TimeInterval fireInterval,
                                                   std::shared_ptr<DispatchQueue> queue, Handler handler) {
    _scheduleWithFireIntervalRepeatInterval(fireInterval, DispatchTimeForever, std::move(queue),
                                            std::move(handler));
}

void SWTimer::scheduleRepeatingWithFireIntervalRepeatIntervalQueueHandler(
    TimeInterval fireInterval, TimeInterval repeatInterval, std::shared_ptr<DispatchQueue> queue,
    Handler handler) {
    // NaN fails the first comparison and infinity the second. The one-shot route passes
    // DispatchTimeForever straight to the shared routine and so does not meet this check.
    KS_PARAMETER_ASSERT(repeatInterval > 0 && std::isfinite(repeatInterval));
    _scheduleWithFireIntervalRepeatInterval(fireInterval, repeatInterval, std::move(queue),
                                            std::move(handler));
}

void SWTimer::_scheduleWithFireIntervalRepeatInterval(TimeInterval fireInterval, TimeInterval repeatInterval,
                                                      std::shared_ptr<DispatchQueue> queue, Handler handler) {
    KS_PARAMETER_ASSERT(!std::isnan(fireInterval));
    KS_PARAMETER_ASSERT(queue != nullptr);
    KS_PARAMETER_ASSERT(handler != nullptr);
    // The timer owns the source, so a strong reference in the source's event handler would form a
    // cycle and keep a dropped timer alive.
    std::weak_ptr<SWTimer> weakSelf = std::static_pointer_cast<SWTimer>(weak_from_this().lock());
    KS_ASSERT(!weakSelf.expired(), "an SWTimer must be held by a std::shared_ptr to be scheduled");

    std::shared_ptr<DispatchTimer> source = DispatchTimer::withQueue(std::move(queue));
    std::shared_ptr<DispatchTimer> previousSource;
    // Released outside the lock, as in cancel().
    Handler previousHandler;
    {
        // The lock is held until the source has been resumed. A fire that arrives at once on
        // another thread waits in _fireForGeneration until the new handler, interval and
        // generation are all in place.
        std::lock_guard lock(_mutex);
        previousSource = std::exchange(_source, source);
        previousHandler = std::exchange(_handler, std::move(handler));
        _repeatInterval = repeatInterval == DispatchTimeForever ? 0 : repeatInterval;
        std::uint64_t generation = ++_generation;
        source->setEventHandler([weakSelf, generation] {
            if (auto timer = weakSelf.lock()) {
                timer->_fireForGeneration(generation);
            }
        });
        source->setTimer(fireInterval, repeatInterval);
        source->resume();
    }
    // An event of the old source may still arrive after this. It carries, say, generation 1 while
    // the current one is 2, and is dropped.
    if (previousSource) {
        previousSource->cancel();
    }
}

void SWTimer::_fireForGeneration(std::uint64_t generation) {
    Handler handler;
    std::shared_ptr<DispatchTimer> finishedSource;
    {
        std::lock_guard lock(_mutex);
        if (generation != _generation || !_source) {
            return;
        }
        if (_repeatInterval > 0) {
            // A copy, so that a handler which cancels or reschedules the timer does not destroy
            // the function object that is running.
            handler = _handler;
        } else {
            handler = std::move(_handler);
            // Moving from a std::function leaves it in an unspecified state, so it is emptied
            // explicitly.
            _handler = nullptr;
            finishedSource = std::move(_source);
        }
    }
    if (finishedSource) {
        finishedSource->cancel();
    }
    // Called with no lock held, because the handler may call back into this timer and the mutex is
    // not recursive.
    handler(*this);
}

void SWTimer::cancel() {
    std::shared_ptr<DispatchTimer> source;
    // Released outside the lock: what the handler holds may reach this timer as it goes.
    Handler released;
    {
        std::lock_guard lock(_mutex);
        // Makes a fire that is already queued return early, even when a new schedule follows at
        // once.
        ++_generation;
        source = std::move(_source);
        released = std::move(_handler);
        _handler = nullptr;
    }
    if (source) {
        source->cancel();
    }
}

bool SWTimer::isScheduled() const {
    std::lock_guard lock(_mutex);
    return _source != nullptr;
}

SWDescriptionBuilder SWTimer::succinctDescriptionBuilder() const {
    std::lock_guard lock(_mutex);
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_identifier, "identifier");
    builder.appendBoolWithName(_source != nullptr, "scheduled");
    if (_source && _repeatInterval > 0) {
        builder.appendDoubleWithName(_repeatInterval, "repeatInterval");
    }
    return builder;
}
