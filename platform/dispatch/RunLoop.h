#pragma once

#include "dispatch/RunLoopMode.h"
#include "dispatch/RunLoopObserver.h"
#include "foundation/Date.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class DelayedMessages;
class FileDescriptorSource;
class RunLoopTimer;
class Scheduler;

// The main run loop. Each turn does its work in one fixed order:
//
//   1. after-waiting observers (every turn but the first of a run),
//   2. before-timers observers, then the due timers of the current mode by
//      fire time (timers due at the same time in the order they were added),
//   3. before-sources observers, then the ready file-descriptor sources of
//      the current mode (readable, or writable), in the order they were added,
//   4. the main-queue work queued before this step began, in order (work it
//      queues runs in the next turn),
//   5. before-waiting observers (where later layers lay out and draw).
//
// Entry and exit observers run when a run of the loop starts and ends.
// Observers of one activity run by order (lower first), then in the order added.
// What is added for a second mode keeps the place it was first added at. A
// turn costs the same for each timer, observer and source it holds, however
// many there are (thousands of idle connections each have a source).
//
// The program runs the loop with run() or runUntil() on the real clock: it
// blocks in poll() on its sources until the next timer. Tests drive it on the
// virtual clock with the static functions below, which run every queue too.
class RunLoop {
public:
    // Made by the scheduler of the clock in force; see main().
    explicit RunLoop(Scheduler& scheduler);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    static RunLoop& main();

    // Runs the loop until stop() (on the virtual clock: until stopped or nothing is left).
    void run();
    // Runs the loop until the wall-clock `date` or stop().
    void runUntil(Date date);
    // Makes the innermost run return after its current turn; from any thread.
    // A stop asked for while the loop is not running ends the next run at once.
    void stop();

    // Virtual clock only. Runs everything ready now, without moving time (at
    // least one turn of the main run loop, so before-waiting observers run).
    static void runUntilIdle();
    // Moves time forward by `seconds`, stopping at each due event in time order
    // and running all that is ready there.
    static void advance(TimeInterval seconds);
    // Runs what is ready, then moves time to the next due event and runs that;
    // false when nothing is scheduled.
    static bool advanceToNextEvent();
    // Virtual clock only, for a program driven from outside: blocks until a
    // source of the current mode is ready. Time does not move.
    static void waitForSources();

    RunLoopMode currentMode() const;
    // The mode the next turns run in (Default or Tracking).
    void setCurrentMode(RunLoopMode mode);

    // The loop holds what is added until it is invalidated.
    void addTimerForMode(std::shared_ptr<RunLoopTimer> timer, RunLoopMode mode);
    void addObserverForMode(std::shared_ptr<RunLoopObserver> observer, RunLoopMode mode);
    void addSourceForMode(std::shared_ptr<FileDescriptorSource> source, RunLoopMode mode);

    // Cancellable delayed messages, on this loop's default mode.
    DelayedMessages& delayedMessages() { return *_delayedMessages; }

private:
    friend class Scheduler;

    // The timers, observers or sources the loop holds, each once, in the
    // order first added, with the modes it was added for.
    template <class T> class Members {
    public:
        // Nothing when it is there for the mode already.
        void add(std::shared_ptr<T> item, RunLoopMode mode);
        // Lets go of the invalidated ones; answers those active in `mode`.
        std::vector<std::shared_ptr<T>> active(RunLoopMode mode);
        // Empties the list, answering what it held.
        std::vector<std::shared_ptr<T>> takeAll();

    private:
        struct Entry {
            std::shared_ptr<T> item;
            // A bit for each mode it is active in (Common: both).
            unsigned modes;
        };
        std::vector<Entry> _entries;
        // Each item's index in _entries.
        std::unordered_map<const T*, std::size_t> _indices;
    };

    // For the scheduler.
    void enqueue(std::function<void()> work);
    bool hasWorkNow();
    TimeInterval nextTimerFireTime();
    void runTurn();
    void runMainQueueWork();
    void notifyEntry();
    void notifyExit();
    bool consumeStopRequest();

    void runOnRealClock(TimeInterval until);
    void waitForWork(TimeInterval until);
    void wake();
    void notify(RunLoopActivities activity);
    void fireDueTimers();
    void serviceSources();
    std::vector<std::shared_ptr<FileDescriptorSource>> readySources();
    template <class T> std::vector<std::shared_ptr<T>> activeItems(Members<T>& members);
    template <class T> void add(Members<T>& members, std::shared_ptr<T> item, RunLoopMode mode);

    Scheduler& _scheduler;
    mutable std::mutex _mutex;
    std::deque<std::function<void()>> _mainQueue;
    Members<RunLoopTimer> _timers;
    Members<RunLoopObserver> _observers;
    Members<FileDescriptorSource> _sources;
    RunLoopMode _mode = RunLoopMode::Default;
    std::atomic<bool> _stopRequested{false};
    bool _waited = false;
    int _wakeDescriptor = -1;
    std::unique_ptr<DelayedMessages> _delayedMessages;
};
