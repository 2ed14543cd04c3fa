#pragma once

#include "foundation/Clock.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

class DispatchQueue;
class RunLoop;
class ThreadPool;
class VirtualClock;

// Serves the main run loop and every dispatch queue from the one clock of the
// process. It is a singleton of the registry: dropping it drops all pending work.
//
// On the real clock, queue work runs on a pool of worker threads (a serial queue
// on one worker at a time, in order), a timer thread hands delayed work to its
// queue when it falls due, and the main thread blocks in the run loop.
//
// On the virtual clock there are no threads. Everything runs on the calling
// (main) thread, only while a test drives the loop (RunLoop::advance and
// friends) or while something waits: ready work of the other queues first, in
// the order it was submitted, then turns of the main run loop; time moves only
// from one due event to the next. A wait runs the same way up to its time-out
// (a 30 s wait takes no real time); what the waiter blocks (the main thread,
// its own serial queue) does not run meanwhile, as on real threads.
class Scheduler : public std::enable_shared_from_this<Scheduler> {
public:
    explicit Scheduler(std::shared_ptr<Clock> clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The scheduler of the clock in force, made on first use.
    static std::shared_ptr<Scheduler> shared();

    // Two media times within this distance are the same instant (sums of
    // small intervals are not exact).
    static constexpr TimeInterval kDueTolerance = 1e-6;
    static bool isDue(TimeInterval fireTime, TimeInterval now) { return fireTime <= now + kDueTolerance; }
    // The longest a thread blocks at once on the real clock; longer waits wake
    // and wait again, which keeps every time-out representable.
    static constexpr TimeInterval kLongestBlock = 86400;
    // The repetition of a repeating timer that follows repetition `fired`,
    // skipping those already past at `now`: it fires at anchor + result * interval.
    static std::uint64_t nextRepetition(TimeInterval anchor, TimeInterval interval, std::uint64_t fired,
                                        TimeInterval now);

    Clock& clock() const { return *_clock; }
    bool isVirtual() const { return _virtualClock != nullptr; }
    RunLoop& mainRunLoop() { return *_mainRunLoop; }

    void async(const std::shared_ptr<DispatchQueue>& queue, std::function<void()> work);
    void sync(const std::shared_ptr<DispatchQueue>& queue, const std::function<void()>& work);
    void after(const std::shared_ptr<DispatchQueue>& queue, TimeInterval delay, std::function<void()> work);

    // A timed event: `release` is called once media time reaches `due`. It must
    // do no more than hand work to `queue` (on the real clock it runs on the
    // timer thread).
    using EventKey = std::pair<TimeInterval, std::uint64_t>;
    using Release = std::function<void(Scheduler& scheduler)>;
    EventKey schedule(TimeInterval due, std::shared_ptr<DispatchQueue> queue, Release release);
    void unschedule(const EventKey& key);

    // Blocks until `satisfied` (evaluated under `lock`) answers true or `timeout`
    // seconds pass (DispatchTimeForever: no limit); answers `satisfied`. On the
    // virtual clock, runs the work that can run meanwhile; a wait without a
    // time-out that nothing can end raises.
    bool wait(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, TimeInterval timeout,
              const std::function<bool()>& satisfied);

    // The virtual clock's drivers (they raise on the real clock).
    void runUntilIdle();
    void advance(TimeInterval seconds);
    bool advanceToNextEvent();
    // Runs the loop on the virtual clock up to media time `until`, or until
    // stopped when `honoursStop`, or until nothing is left to run.
    void runVirtual(TimeInterval until, bool honoursStop);

private:
    struct Work {
        std::function<void()> work;
        std::uint64_t order;
    };
    struct QueueState {
        std::shared_ptr<DispatchQueue> queue;
        std::deque<Work> pending;
        bool draining = false;
    };
    struct Event {
        std::shared_ptr<DispatchQueue> queue;
        Release release;
    };
    enum class Step { None, QueueWork, Turn };
    class Occupation;

    VirtualClock& virtualClock() const;
    Release takeDueEvent();
    void releaseDueEvents();
    void timerThreadMain();
    void drainSerialQueue(const DispatchQueue* key);
    void syncInline(const std::shared_ptr<DispatchQueue>& queue, const std::function<void()>& work);
    void syncOnThread(const std::shared_ptr<DispatchQueue>& queue, const std::function<void()>& work);
    bool canRun(const DispatchQueue& queue) const;
    bool runOneQueueWork();
    Step runOneStep(bool turnEvenIfIdle);
    // Runs ready work; the first step turns the main loop even when it is idle if asked.
    void runUntilNothingIsReady(bool turnEvenIfIdle);
    TimeInterval nextDueTime() const;
    std::function<void()> popPending(const DispatchQueue& queue);
    bool waitVirtually(std::unique_lock<std::mutex>& lock, TimeInterval timeout,
                       const std::function<bool()>& satisfied);

    std::shared_ptr<Clock> _clock;
    VirtualClock* _virtualClock;
    std::unique_ptr<RunLoop> _mainRunLoop;

    mutable std::mutex _mutex;
    std::condition_variable _eventsChanged;
    std::map<const DispatchQueue*, QueueState> _queues;
    std::map<EventKey, Event> _events;
    std::uint64_t _nextOrder = 0;
    bool _stopping = false;

    // Virtual clock only: what the one stack is busy with. The back of
    // `_mainBusy` tells whether the main thread is running code (true) or waits
    // in its run loop (false); `_busyQueues` holds the serial queues whose work
    // is running or blocked further up.
    std::vector<bool> _mainBusy{true};
    std::multiset<const DispatchQueue*> _busyQueues;

    // Real clock only.
    std::unique_ptr<ThreadPool> _pool;
    std::thread _timerThread;
};
