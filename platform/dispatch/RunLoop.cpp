/*
 * Runs the turns of the loop and, on the real clock, blocks between them. There runOnRealClock
 * alternates runTurn with waitForWork; on the virtual clock run and runUntil hand control to the
 * scheduler. One mutex guards the main queue, the member lists and the mode. Each step copies what
 * it needs under that mutex and calls blocks with it released, so they may add items or queue
 * work. Such changes end in wake, which makes a blocked wait return through an eventfd.
 */
#include "dispatch/RunLoop.h"

#include "dispatch/DelayedMessages.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/DispatchTime.h"
#include "dispatch/FileDescriptorSource.h"
#include "dispatch/RunLoopTimer.h"
#include "dispatch/Scheduler.h"
#include "foundation/InternalInconsistencyException.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace {

// The bit of a mode the loop runs in; Common is both.
unsigned modeBits(RunLoopMode mode) {
    switch (mode) {
    case RunLoopMode::Default:
        return 1u;
    case RunLoopMode::Tracking:
        return 2u;
    case RunLoopMode::Common:
        return 3u;
    }
    return 0u;
}

// Each descriptor has the same index as its source; readySources relies on this to match results
// to sources.
std::vector<pollfd> pollDescriptors(const std::vector<std::shared_ptr<FileDescriptorSource>>& sources) {
    std::vector<pollfd> descriptors;
    for (const auto& source : sources) {
        descriptors.push_back({source->fileDescriptor(), source->pollEvents(), 0});
    }
    return descriptors;
}

} // namespace

RunLoop::RunLoop(Scheduler& scheduler)
    : _scheduler(scheduler), _delayedMessages(std::make_unique<DelayedMessages>(*this)) {
    // On the virtual clock the descriptor stays -1, which wake and runTurn take as nothing to do.
    // Non-blocking mode lets runTurn read it even when no wake came.
    if (!scheduler.isVirtual()) {
        _wakeDescriptor = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (_wakeDescriptor < 0) {
            throw std::system_error(errno, std::generic_category(),
                                    "cannot make the run loop's wake-up descriptor");
        }
    }
}

RunLoop::~RunLoop() {
    // Goes first, while the loop it was given is still whole.
    _delayedMessages.reset();
    std::vector<std::shared_ptr<RunLoopTimer>> timers;
    std::vector<std::shared_ptr<RunLoopObserver>> observers;
    std::vector<std::shared_ptr<FileDescriptorSource>> sources;
    std::deque<std::function<void()>> mainQueue;
    {
        std::lock_guard lock(_mutex);
        timers = _timers.takeAll();
        observers = _observers.takeAll();
        sources = _sources.takeAll();
        mainQueue.swap(_mainQueue);
    }
    // Blocks that hold their own timer (or observer, or source) are released here.
    for (const auto& timer : timers) {
        timer->invalidate();
    }
    for (const auto& observer : observers) {
        observer->invalidate();
    }
    for (const auto& source : sources) {
        source->invalidate();
    }
    if (_wakeDescriptor >= 0) {
        ::close(_wakeDescriptor);
    }
}

RunLoop& RunLoop::main() {
    return Scheduler::shared()->mainRunLoop();
}

void RunLoop::run() {
    if (_scheduler.isVirtual()) {
        _scheduler.runVirtual(DispatchTimeForever, true);
    } else {
        runOnRealClock(DispatchTimeForever);
    }
}

void RunLoop::runUntil(Date date) {
    Clock& clock = _scheduler.clock();
    // Turns the wall-clock date into media time: with now at 1000, the date at 1005 and media time
    // at 40, the result is 45. A date in the past still gets one turn on the real clock, since the
    // time is checked after the turn.
    TimeInterval until = clock.mediaTime() + date.timeIntervalSinceDate(clock.now());
    if (_scheduler.isVirtual()) {
        _scheduler.runVirtual(until, true);
    } else {
        runOnRealClock(until);
    }
}

void RunLoop::stop() {
    _stopRequested = true;
    wake();
}

bool RunLoop::consumeStopRequest() {
    // Reads and clears in one step, so a request is used up by the run that sees it.
    return _stopRequested.exchange(false);
}

void RunLoop::runUntilIdle() {
    Scheduler::shared()->runUntilIdle();
}

void RunLoop::advance(TimeInterval seconds) {
    Scheduler::shared()->advance(seconds);
}

bool RunLoop::advanceToNextEvent() {
    return Scheduler::shared()->advanceToNextEvent();
}

RunLoopMode RunLoop::currentMode() const {
    std::lock_guard lock(_mutex);
    return _mode;
}

void RunLoop::setCurrentMode(RunLoopMode mode) {
    // Common has both bits, so as the current mode it would make the items of Default and Tracking
    // active together.
    KS_PARAMETER_ASSERT(mode != RunLoopMode::Common);
    {
        std::lock_guard lock(_mutex);
        _mode = mode;
    }
    wake();
}

void RunLoop::addTimerForMode(std::shared_ptr<RunLoopTimer> timer, RunLoopMode mode) {
    add(_timers, std::move(timer), mode);
}

void RunLoop::addObserverForMode(std::shared_ptr<RunLoopObserver> observer, RunLoopMode mode) {
    add(_observers, std::move(observer), mode);
}

void RunLoop::addSourceForMode(std::shared_ptr<FileDescriptorSource> source, RunLoopMode mode) {
    add(_sources, std::move(source), mode);
}

template <class T> void RunLoop::add(Members<T>& members, std::shared_ptr<T> item, RunLoopMode mode) {
    KS_PARAMETER_ASSERT(item != nullptr);
    {
        std::lock_guard lock(_mutex);
        members.add(std::move(item), mode);
    }
    // Ends a wait in progress, whose descriptors and timeout were worked out without the new item.
    wake();
}

template <class T> std::vector<std::shared_ptr<T>> RunLoop::activeItems(Members<T>& members) {
    std::lock_guard lock(_mutex);
    return members.active(_mode);
}

template <class T> void RunLoop::Members<T>::add(std::shared_ptr<T> item, RunLoopMode mode) {
    // An item already held keeps its entry and only gains mode bits: added for Default (1) and
    // then Tracking (2), it ends with 3 in its first place.
    const auto [found, added] = _indices.try_emplace(item.get(), _entries.size());
    if (added) {
        _entries.push_back({std::move(item), modeBits(mode)});
    } else {
        _entries[found->second].modes |= modeBits(mode);
    }
}

template <class T> std::vector<std::shared_ptr<T>> RunLoop::Members<T>::active(RunLoopMode mode) {
    const std::size_t before = _entries.size();
    std::erase_if(_entries, [](const Entry& entry) { return !entry.item->isValid(); });
    // Removal shifts the entries behind it, so the indices are rebuilt. A key left behind would
    // also be wrong if a new item were later allocated at the same address.
    if (_entries.size() != before) {
        _indices.clear();
        for (std::size_t index = 0; index < _entries.size(); ++index) {
            _indices.emplace(_entries[index].item.get(), index);
        }
    }
    std::vector<std::shared_ptr<T>> active;
    active.reserve(_entries.size());
    for (const Entry& entry : _entries) {
        // An entry for Common (3) matches Tracking (2) because 3 & 2 is 2; an entry for Default
        // (1) gives 0 and is passed over.
        if (entry.modes & modeBits(mode)) {
            active.push_back(entry.item);
        }
    }
    return active;
}

template <class T> std::vector<std::shared_ptr<T>> RunLoop::Members<T>::takeAll() {
    std::vector<std::shared_ptr<T>> all;
    all.reserve(_entries.size());
    for (Entry& entry : _entries) {
        all.push_back(std::move(entry.item));
    }
    _entries.clear();
    _indices.clear();
    return all;
}

void RunLoop::enqueue(std::function<void()> work) {
    {
        std::lock_guard lock(_mutex);
        _mainQueue.push_back(std::move(work));
    }
    wake();
}

void RunLoop::wake() {
    if (_wakeDescriptor >= 0) {
        // The eventfd adds writes up in one counter, so many wakes cost a single read. A write
        // refused because the counter is full loses nothing, as the descriptor is then readable
        // anyway.
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(_wakeDescriptor, &one, sizeof one);
    }
}

bool RunLoop::hasWorkNow() {
    {
        std::lock_guard lock(_mutex);
        if (!_mainQueue.empty()) {
            return true;
        }
    }
    // The timers are looked at before the sources, so the poll call is made only when neither
    // queue nor timers have work.
    return Scheduler::isDue(nextTimerFireTime(), _scheduler.clock().mediaTime()) ||
           !readySources().empty();
}

TimeInterval RunLoop::nextTimerFireTime() {
    TimeInterval next = DispatchTimeForever;
    for (const auto& timer : activeItems(_timers)) {
        next = std::min(next, timer->fireTime());
    }
    return next;
}

void RunLoop::notifyEntry() {
    // Makes the first turn of the run skip the after-waiting observers.
    _waited = false;
    notify(RunLoopActivity::Entry);
}

void RunLoop::notifyExit() {
    notify(RunLoopActivity::Exit);
}

void RunLoop::runTurn() {
    DispatchQueue::ExecutionScope scope(*DispatchQueue::main());
    if (_wakeDescriptor >= 0) {
        // Drained before any work is looked for. A wake that comes later in the turn leaves the
        // descriptor readable, so the next wait returns at once instead of missing it.
        std::uint64_t count = 0;
        [[maybe_unused]] ssize_t drained = ::read(_wakeDescriptor, &count, sizeof count);
    }
    if (_waited) {
        notify(RunLoopActivity::AfterWaiting);
    }
    // Each step fetches its items afresh, so a timer added by one of these observers can still
    // fire in this turn.
    notify(RunLoopActivity::BeforeTimers);
    fireDueTimers();
    notify(RunLoopActivity::BeforeSources);
    serviceSources();
    runMainQueueWork();
    notify(RunLoopActivity::BeforeWaiting);
    _waited = true;
}

void RunLoop::notify(RunLoopActivities activity) {
    std::vector<std::shared_ptr<RunLoopObserver>> observers;
    for (auto& observer : activeItems(_observers)) {
        if (observer->activities() & activity) {
            observers.push_back(std::move(observer));
        }
    }
    std::stable_sort(observers.begin(), observers.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
    // This list is a snapshot: an observer added during the pass is not called in it, and one
    // invalidated meanwhile is turned away by its own check in observe.
    for (const auto& observer : observers) {
        observer->observe(activity);
    }
}

void RunLoop::fireDueTimers() {
    // Read once for the whole pass, so a timer that becomes due while others fire waits for the
    // next turn.
    TimeInterval now = _scheduler.clock().mediaTime();
    std::vector<std::pair<TimeInterval, std::shared_ptr<RunLoopTimer>>> due;
    for (auto& timer : activeItems(_timers)) {
        TimeInterval fireTime = timer->fireTime();
        if (Scheduler::isDue(fireTime, now)) {
            due.emplace_back(fireTime, std::move(timer));
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [fireTime, timer] : due) {
        // Checks the timer again, since a block fired earlier in this pass may have invalidated
        // it.
        timer->fireIfDue(now);
    }
}

std::vector<std::shared_ptr<FileDescriptorSource>> RunLoop::readySources() {
    std::vector<std::shared_ptr<FileDescriptorSource>> sources = activeItems(_sources);
    std::vector<std::shared_ptr<FileDescriptorSource>> ready;
    if (sources.empty()) {
        return ready;
    }
    std::vector<pollfd> descriptors = pollDescriptors(sources);
    // A timeout of 0 only asks and does not block. No ready descriptor (0) and a failed call (-1)
    // both count as nothing ready this time.
    if (::poll(descriptors.data(), descriptors.size(), 0) <= 0) {
        return ready;
    }
    for (std::size_t index = 0; index < sources.size(); ++index) {
        // The descriptor is not open. Left in the list, it would make every poll return at once
        // and keep the loop from sleeping; once invalid, the source is dropped by the next call to
        // active.
        if (descriptors[index].revents & POLLNVAL) {
            sources[index]->invalidate();
        } else if (sources[index]->isReadyFor(descriptors[index].revents)) {
            ready.push_back(sources[index]);
        }
    }
    return ready;
}

void RunLoop::serviceSources() {
    for (const auto& source : readySources()) {
        source->ready();
    }
}

void RunLoop::runMainQueueWork() {
    std::size_t count;
    {
        std::lock_guard lock(_mutex);
        // Fixes how much this turn runs: with three blocks queued and the first queueing a fourth,
        // three run and the fourth waits. Work that keeps requeueing itself therefore cannot hold
        // up the timers and sources.
        count = _mainQueue.size();
    }
    for (; count > 0; --count) {
        std::function<void()> work;
        {
            std::lock_guard lock(_mutex);
            // A block may run the loop itself and so use up work counted here.
            if (_mainQueue.empty()) {
                return;
            }
            work = std::move(_mainQueue.front());
            _mainQueue.pop_front();
        }
        work();
    }
}

void RunLoop::runOnRealClock(TimeInterval until) {
    KS_ASSERT_MAIN_THREAD();
    Clock& clock = _scheduler.clock();
    notifyEntry();
    for (;;) {
        runTurn();
        // The stop request is tested first so that it is consumed even when the time is up too;
        // otherwise it would end the next run.
        if (consumeStopRequest() || clock.mediaTime() >= until) {
            break;
        }
        waitForWork(until);
    }
    notifyExit();
}

void RunLoop::waitForSources() {
    RunLoop& loop = main();
    KS_ASSERT(loop._scheduler.isVirtual(), "only a program on the virtual clock waits for its sources by hand");
    std::vector<pollfd> descriptors = pollDescriptors(loop.activeItems(loop._sources));
    // A signal can interrupt the poll without any source being ready, so the wait starts again.
    while (::poll(descriptors.data(), descriptors.size(), -1) < 0 && errno == EINTR) {
    }
}

void RunLoop::waitForWork(TimeInterval until) {
    {
        std::lock_guard lock(_mutex);
        // Work queued during the last turn is waiting for the next one, so there must be no
        // blocking here.
        if (!_mainQueue.empty()) {
            return;
        }
    }
    std::vector<pollfd> descriptors = pollDescriptors(activeItems(_sources));
    // Lets wake end the wait. The caller needs no result from the poll: whatever ended it, the
    // next turn looks for due work itself.
    descriptors.push_back({_wakeDescriptor, POLLIN, 0});
    TimeInterval delay = std::min(until, nextTimerFireTime()) - _scheduler.clock().mediaTime();
    // With until at 50, the next timer at 42.5 and now at 40, the delay is 2.5 unless the cap is
    // lower, giving 2 seconds and 500000000 nanoseconds. An overdue timer gives a negative delay,
    // raised to 0. The cap keeps an endless wait within what timespec can hold; reaching it just
    // costs an extra turn.
    delay = std::clamp(delay, 0.0, Scheduler::kLongestBlock);
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(delay);
    timeout.tv_nsec = static_cast<long>((delay - static_cast<TimeInterval>(timeout.tv_sec)) * 1e9);
    ::ppoll(descriptors.data(), descriptors.size(), &timeout, nullptr);
}
