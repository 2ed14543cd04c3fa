/*
 * Runs queue work, delayed work and main run loop turns, on worker threads or step by step on the
 * calling thread, depending on the clock. On the real clock, async feeds the pool or the main run
 * loop, and the timer thread releases events that fall due. On the virtual clock, runVirtual and
 * waitVirtually repeat runOneStep until nothing is ready, then move time to the next due event.
 * Both modes share the pending queues, the events and one order counter under _mutex, which is let
 * go before foreign code is called. The stack of Occupation marks tells the virtual clock which
 * queues are blocked further up.
 */
#include "dispatch/Scheduler.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/DispatchTime.h"
#include "dispatch/RunLoop.h"
#include "dispatch/ThreadPool.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

namespace {

constexpr std::size_t kMaximumWorkerThreads = 64;
// Pieces of work at one instant of virtual time before the loop counts as never becoming idle.
constexpr std::size_t kStepLimit = 100000;
// How far a wait without a time-out may move the virtual clock before it counts as a deadlock.
constexpr TimeInterval kForeverWaitHorizon = 3600;

void checkStepLimit(std::size_t steps) {
    if (steps >= kStepLimit) {
        RaiseInternalInconsistency(
            "the run loop never becomes idle: work keeps scheduling more work at once");
    }
}

} // namespace

// On the virtual clock's one stack: marks a serial queue busy, or pushes whether
// the main thread is busy (running code) or waiting in its run loop.
class Scheduler::Occupation {
public:
    Occupation(Scheduler& scheduler, const DispatchQueue& queue, bool busy = true)
        : _scheduler(scheduler), _queue(queue) {
        if (_queue.isMain()) {
            _scheduler._mainBusy.push_back(busy);
        } else if (_queue.kind() == DispatchQueue::Kind::Serial) {
            _scheduler._busyQueues.insert(&_queue);
        }
    }
    // Erases the one entry that find returns; erasing by key would remove every entry of the same
    // queue and free it too early.
    ~Occupation() {
        if (_queue.isMain()) {
            _scheduler._mainBusy.pop_back();
        } else if (_queue.kind() == DispatchQueue::Kind::Serial) {
            _scheduler._busyQueues.erase(_scheduler._busyQueues.find(&_queue));
        }
    }
    Occupation(const Occupation&) = delete;
    Occupation& operator=(const Occupation&) = delete;

private:
    Scheduler& _scheduler;
    const DispatchQueue& _queue;
};

// The type of the clock fixes the mode for the scheduler's whole life. The timer thread starts
// last, because an event it releases may need the main run loop or the pool at once.
Scheduler::Scheduler(std::shared_ptr<Clock> clock)
    : _clock(std::move(clock)), _virtualClock(dynamic_cast<VirtualClock*>(_clock.get())) {
    KS_PARAMETER_ASSERT(_clock != nullptr);
    _mainRunLoop = std::make_unique<RunLoop>(*this);
    if (!isVirtual()) {
        _pool = std::make_unique<ThreadPool>(kMaximumWorkerThreads);
        _timerThread = std::thread([this] { timerThreadMain(); });
    }
}

// The timer thread ends first, since a release may still hand work to the pool or the run loop.
// The pool goes next, and the run loop last. On the virtual clock there is no thread to join.
Scheduler::~Scheduler() {
    if (_timerThread.joinable()) {
        {
            std::lock_guard lock(_mutex);
            // Set under the mutex, so the timer thread cannot check the flag, miss the
            // notification and then block for good.
            _stopping = true;
        }
        _eventsChanged.notify_all();
        _timerThread.join();
    }
    _pool.reset();
    _mainRunLoop.reset();
}

std::shared_ptr<Scheduler> Scheduler::shared() {
    return SharedInstance<Scheduler>::get([] { return std::make_shared<Scheduler>(Clock::currentShared()); });
}

// The division jumps close to the answer, so a long gap does not cost one loop pass per missed
// fire. With anchor 10, interval 2, fired 1 and now 17, elapsed is 3.5 and next becomes 3; that
// fire at 16 is past, so the answer is 4, due at 18. The interval must be above zero, as it is the
// divisor.
std::uint64_t Scheduler::nextRepetition(TimeInterval anchor, TimeInterval interval, std::uint64_t fired,
                                        TimeInterval now) {
    std::uint64_t next = fired + 1;
    TimeInterval elapsed = (now - anchor) / interval;
    if (elapsed > static_cast<TimeInterval>(next)) {
        next = static_cast<std::uint64_t>(elapsed);
    }
    while (isDue(anchor + static_cast<TimeInterval>(next) * interval, now)) {
        ++next;
    }
    return next;
}

void Scheduler::async(const std::shared_ptr<DispatchQueue>& queue, std::function<void()> work) {
    if (queue->isMain()) {
        _mainRunLoop->enqueue(std::move(work));
        return;
    }
    // Global work needs no order on the real clock, so it skips the pending list. On the virtual
    // clock it goes through the list below like serial work.
    if (!isVirtual() && queue->kind() == DispatchQueue::Kind::Global) {
        // The weak reference keeps queued jobs from prolonging the scheduler's life; a job that
        // starts after it is gone does nothing.
        _pool->submit([weak = weak_from_this(), queue, work = std::move(work)] {
            if (auto self = weak.lock()) {
                DispatchQueue::ExecutionScope scope(*queue);
                work();
            }
        });
        return;
    }
    bool startDraining = false;
    {
        std::lock_guard lock(_mutex);
        QueueState& state = _queues[queue.get()];
        state.queue = queue;
        state.pending.push_back({std::move(work), _nextOrder++});
        // The draining flag means that a worker already serves this queue. Starting a drain only
        // when it is clear keeps two workers from running one serial queue at once.
        if (!isVirtual() && !state.draining) {
            state.draining = startDraining = true;
        }
    }
    if (startDraining) {
        _pool->submit([weak = weak_from_this(), key = queue.get()] {
            if (auto self = weak.lock()) {
                self->drainSerialQueue(key);
            }
        });
    }
}

void Scheduler::drainSerialQueue(const DispatchQueue* key) {
    for (;;) {
        std::shared_ptr<DispatchQueue> queue;
        std::function<void()> work;
        {
            std::lock_guard lock(_mutex);
            auto state = _queues.find(key);
            if (state->second.pending.empty()) {
                // The entry goes under the same lock that async takes to append. Work therefore
                // either arrives before this check and is run here, or makes a new entry with
                // draining clear and starts a new drain.
                _queues.erase(state);
                return;
            }
            queue = state->second.queue;
            work = std::move(state->second.pending.front().work);
            state->second.pending.pop_front();
        }
        // The lock is free here, so the work may submit more to this or another queue.
        DispatchQueue::ExecutionScope scope(*queue);
        work();
    }
}

void Scheduler::sync(const std::shared_ptr<DispatchQueue>& queue, const std::function<void()>& work) {
    // On the virtual clock everything shares one stack, so a queue that is busy anywhere further
    // up can never finish while this call waits, even if it is not the current one.
    bool blocksItself =
        isVirtual() ? !canRun(*queue) : queue->kind() != DispatchQueue::Kind::Global && queue->isCurrent();
    if (blocksItself) {
        RaiseInternalInconsistency("DispatchQueue::sync would never return: \"" + queue->label() +
                                   "\" is running the caller");
    }
    if (isVirtual() || queue->kind() == DispatchQueue::Kind::Global) {
        syncInline(queue, work);
    } else {
        syncOnThread(queue, work);
    }
}

// Serves all queues on the virtual clock, but only global ones on the real clock. For a global
// queue Occupation records nothing, so calling threads do not touch the unlocked virtual-clock
// state.
void Scheduler::syncInline(const std::shared_ptr<DispatchQueue>& queue, const std::function<void()>& work) {
    Occupation busy(*this, *queue);
    DispatchQueue::ExecutionScope scope(*queue);
    // Work submitted before this call runs first, as it would if the caller had queued up behind
    // it.
    if (queue->isMain()) {
        _mainRunLoop->runMainQueueWork();
    } else if (queue->kind() == DispatchQueue::Kind::Serial) {
        while (auto earlier = popPending(*queue)) {
            earlier();
        }
    }
    work();
}

void Scheduler::syncOnThread(const std::shared_ptr<DispatchQueue>& queue, const std::function<void()>& work) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr failure;
    // Capturing locals by reference works because this function does not return before the block
    // has set done.
    async(queue, [&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Notifying with the lock held keeps the waiter from returning, and so destroying the
        // condition variable, while notify_all still uses it.
        std::lock_guard lock(mutex);
        done = true;
        finished.notify_all();
    });
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return done; });
    // An exception from the work is carried over to the caller's thread, so sync throws the same
    // way as it does inline.
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void Scheduler::after(const std::shared_ptr<DispatchQueue>& queue, TimeInterval delay,
                      std::function<void()> work) {
    // A negative delay counts as zero. The work joins the queue when it falls due, behind whatever
    // is pending there by then.
    schedule(_clock->mediaTime() + std::max(delay, 0.0), queue,
             [queue, work = std::move(work)](Scheduler& scheduler) { scheduler.async(queue, work); });
}

Scheduler::EventKey Scheduler::schedule(TimeInterval due, std::shared_ptr<DispatchQueue> queue,
                                        Release release) {
    EventKey key;
    {
        std::lock_guard lock(_mutex);
        // The order number keeps keys unique and releases events with equal due times in the order
        // they were scheduled.
        key = {due, _nextOrder++};
        _events.emplace(key, Event{std::move(queue), std::move(release)});
    }
    // The new event may be due before the one the timer thread is sleeping for, so the thread must
    // work out its delay again.
    _eventsChanged.notify_all();
    return key;
}

void Scheduler::unschedule(const EventKey& key) {
    // Declared before the lock, so it is destroyed after the unlock: what the event captured may
    // call back into the scheduler as it goes. A key whose event was already taken is ignored.
    Event removed;
    std::lock_guard lock(_mutex);
    if (auto event = _events.find(key); event != _events.end()) {
        removed = std::move(event->second);
        _events.erase(event);
    }
}

// The caller holds _mutex. An empty result means that nothing is due; the map is sorted by due
// time, so looking at its first event is enough.
Scheduler::Release Scheduler::takeDueEvent() {
    if (_events.empty() || !isDue(_events.begin()->first.first, _clock->mediaTime())) {
        return {};
    }
    auto node = _events.extract(_events.begin());
    return std::move(node.mapped().release);
}

void Scheduler::releaseDueEvents() {
    for (;;) {
        Release release;
        {
            std::lock_guard lock(_mutex);
            release = takeDueEvent();
        }
        if (!release) {
            return;
        }
        // Called without the lock, because a release usually ends in async, which takes the same
        // mutex.
        release(*this);
    }
}

void Scheduler::timerThreadMain() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        if (Release release = takeDueEvent()) {
            lock.unlock();
            release(*this);
            // Drops the captures while the mutex is free; otherwise they would be destroyed at the
            // end of this branch with the lock held.
            release = nullptr;
            lock.lock();
        } else if (_events.empty()) {
            _eventsChanged.wait(lock);
        } else {
            TimeInterval delay = _events.begin()->first.first - _clock->mediaTime();
            // Waking early does no harm, since the loop looks at the events and the clock again.
            _eventsChanged.wait_for(lock, std::chrono::duration<double>(std::min(delay, kLongestBlock)));
        }
    }
}

bool Scheduler::wait(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                     TimeInterval timeout, const std::function<bool()>& satisfied) {
    // A NaN deadline would never compare as passed, so the loop below could not time out.
    KS_PARAMETER_ASSERT(!std::isnan(timeout));
    if (isVirtual()) {
        return waitVirtually(lock, timeout, satisfied);
    }
    if (timeout == DispatchTimeForever) {
        condition.wait(lock, satisfied);
        return true;
    }
    const TimeInterval deadline = _clock->mediaTime() + std::max(timeout, 0.0);
    // The condition is tested before the time, so a zero or negative time-out still answers true
    // when it already holds.
    while (!satisfied()) {
        TimeInterval left = deadline - _clock->mediaTime();
        if (left <= 0) {
            return false;
        }
        condition.wait_for(lock, std::chrono::duration<double>(std::min(left, kLongestBlock)));
    }
    return true;
}

bool Scheduler::waitVirtually(std::unique_lock<std::mutex>& lock, TimeInterval timeout,
                              const std::function<bool()>& satisfied) {
    VirtualClock& clock = virtualClock();
    const TimeInterval start = clock.mediaTime();
    const TimeInterval deadline = start + std::max(timeout, 0.0);
    std::size_t steps = 0;
    while (!satisfied()) {
        checkStepLimit(steps++);
        // The work run by a step may need this lock to make the condition true. It is taken again
        // before each test of the condition.
        lock.unlock();
        if (runOneStep(false) == Step::None) {
            // Time moves to the next event or the deadline, whichever is earlier. A 30 s wait
            // begun at 10 with an event at 15 goes to 15, then to 40 if still unsatisfied, and
            // ends there.
            TimeInterval next = std::min(nextDueTime(), deadline);
            // The horizon also ends waits that a repeating timer would otherwise keep alive for
            // ever, as there is then a next event each time.
            if (next == DispatchTimeForever ||
                (deadline == DispatchTimeForever && next - start > kForeverWaitHorizon)) {
                RaiseInternalInconsistency(
                    "a wait without a time-out can never end: nothing left to run can end it");
            }
            if (next <= clock.mediaTime()) {
                lock.lock();
                return satisfied();
            }
            clock.advanceMediaTimeTo(next);
            // The limit counts steps at one instant, so it starts again whenever time moves.
            steps = 0;
        }
        lock.lock();
    }
    return true;
}

VirtualClock& Scheduler::virtualClock() const {
    KS_ASSERT(_virtualClock != nullptr, "driving the run loop by hand needs the virtual clock");
    return *_virtualClock;
}

bool Scheduler::canRun(const DispatchQueue& queue) const {
    switch (queue.kind()) {
    case DispatchQueue::Kind::Main:
        // Only the innermost state counts: a run loop driven from inside running code may run main
        // work again. The vector starts with one entry, so back() is valid.
        return !_mainBusy.back();
    case DispatchQueue::Kind::Serial:
        return !_busyQueues.contains(&queue);
    case DispatchQueue::Kind::Global:
        break;
    }
    return true;
}

std::function<void()> Scheduler::popPending(const DispatchQueue& queue) {
    std::lock_guard lock(_mutex);
    auto state = _queues.find(&queue);
    if (state == _queues.end()) {
        return {};
    }
    // An entry in the map has at least one piece of work, because the last one to leave takes the
    // entry with it.
    std::function<void()> work = std::move(state->second.pending.front().work);
    state->second.pending.pop_front();
    if (state->second.pending.empty()) {
        _queues.erase(state);
    }
    return work;
}

bool Scheduler::runOneQueueWork() {
    std::shared_ptr<DispatchQueue> queue;
    std::function<void()> work;
    {
        std::lock_guard lock(_mutex);
        auto earliest = _queues.end();
        for (auto state = _queues.begin(); state != _queues.end(); ++state) {
            // Only the front of each queue competes, which keeps each queue in order. If A holds
            // orders 3 and 7 and B holds 5, they run as 3, 5, 7; if A is busy, 5 goes first.
            if (canRun(*state->second.queue) &&
                (earliest == _queues.end() ||
                 state->second.pending.front().order < earliest->second.pending.front().order)) {
                earliest = state;
            }
        }
        if (earliest == _queues.end()) {
            return false;
        }
        // This copy keeps the queue alive when popPending erases the entry that held it.
        queue = earliest->second.queue;
    }
    work = popPending(*queue);
    Occupation busy(*this, *queue);
    DispatchQueue::ExecutionScope scope(*queue);
    work();
    return true;
}

Scheduler::Step Scheduler::runOneStep(bool turnEvenIfIdle) {
    // Due events come first, so that the work they hand over can be picked in this same step.
    releaseDueEvents();
    if (runOneQueueWork()) {
        return Step::QueueWork;
    }
    const DispatchQueue& main = *DispatchQueue::main();
    if (!canRun(main) || (!turnEvenIfIdle && !_mainRunLoop->hasWorkNow())) {
        return Step::None;
    }
    Occupation busy(*this, main);
    _mainRunLoop->runTurn();
    return Step::Turn;
}

void Scheduler::runUntilNothingIsReady(bool turnEvenIfIdle) {
    // The forced turn stays owed while other queues' work runs, and is paid by the first turn of
    // the main loop.
    bool turned = !turnEvenIfIdle;
    for (std::size_t steps = 0;; ++steps) {
        checkStepLimit(steps);
        Step step = runOneStep(!turned);
        if (step == Step::None) {
            return;
        }
        turned = turned || step == Step::Turn;
    }
}

TimeInterval Scheduler::nextDueTime() const {
    TimeInterval next = DispatchTimeForever;
    {
        std::lock_guard lock(_mutex);
        for (const auto& [key, event] : _events) {
            // Events of blocked queues are passed over, as reaching their time would let nothing
            // run. The first that remains is the earliest, since the map is sorted by due time.
            if (canRun(*event.queue)) {
                next = key.first;
                break;
            }
        }
    }
    if (canRun(*DispatchQueue::main())) {
        next = std::min(next, _mainRunLoop->nextTimerFireTime());
    }
    return next;
}

void Scheduler::runVirtual(TimeInterval until, bool honoursStop) {
    KS_ASSERT_MAIN_THREAD();
    VirtualClock& clock = virtualClock();
    RunLoop& loop = *_mainRunLoop;
    // Marks the main thread as waiting; without this its queue and timers would count as blocked.
    Occupation waiting(*this, *DispatchQueue::main(), false);
    loop.notifyEntry();
    bool stopped = false;
    // The run's first turn happens even when nothing is due, so that what the
    // caller changed before it is laid out and committed. Later stops of the
    // clock, for other queues' work or the run's end, turn the main loop only
    // when it has work of its own, as a loop blocked on the real clock would.
    bool first = true;
    for (;;) {
        runUntilNothingIsReady(first);
        first = false;
        if (honoursStop && loop.consumeStopRequest()) {
            stopped = true;
            break;
        }
        TimeInterval next = nextDueTime();
        // The limit is inclusive: an event due exactly at `until` still runs.
        if (next == DispatchTimeForever || next > until) {
            break;
        }
        clock.advanceMediaTimeTo(next);
    }
    // Covers the rest of the span after the last event: with a limit of 20 and the last event at
    // 17, the clock still ends at 20. The extra run catches events that count as due there through
    // the tolerance.
    if (!stopped && until != DispatchTimeForever && clock.mediaTime() < until) {
        clock.advanceMediaTimeTo(until);
        runUntilNothingIsReady(false);
        if (honoursStop) {
            // Clears a stop requested during that last run, so it does not end the next one.
            loop.consumeStopRequest();
        }
    }
    loop.notifyExit();
}

void Scheduler::runUntilIdle() {
    // With the limit at the current time, only what is ready now runs and later events stay
    // pending.
    runVirtual(virtualClock().mediaTime(), false);
}

void Scheduler::advance(TimeInterval seconds) {
    KS_PARAMETER_ASSERT(seconds >= 0);
    runVirtual(virtualClock().mediaTime() + seconds, false);
}

bool Scheduler::advanceToNextEvent() {
    runUntilIdle();
    TimeInterval next;
    {
        // nextDueTime leaves out main-thread timers and events unless the main thread is marked as
        // waiting. The mark ends with this block, and runVirtual sets its own.
        Occupation waiting(*this, *DispatchQueue::main(), false);
        next = nextDueTime();
    }
    if (next == DispatchTimeForever) {
        return false;
    }
    runVirtual(next, false);
    return true;
}
