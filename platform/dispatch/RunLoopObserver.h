#pragma once

#include "foundation/Object.h"

#include <functional>
#include <mutex>

// The points of a run of the loop that an observer can watch, as mask bits.
using RunLoopActivities = unsigned;
struct RunLoopActivity {
    static constexpr RunLoopActivities Entry = 1u << 0;
    static constexpr RunLoopActivities BeforeTimers = 1u << 1;
    static constexpr RunLoopActivities BeforeSources = 1u << 2;
    static constexpr RunLoopActivities BeforeWaiting = 1u << 3;
    static constexpr RunLoopActivities AfterWaiting = 1u << 4;
    static constexpr RunLoopActivities Exit = 1u << 5;
    static constexpr RunLoopActivities AllActivities = (1u << 6) - 1;
};

// Called by the run loop at the activities it watches. One that does not repeat
// is invalidated when first called.
class RunLoopObserver final : public Object {
public:
    using Block = std::function<void(RunLoopObserver& observer, RunLoopActivities activity)>;

    // Observers of one activity are called by `order`, lower first.
    RunLoopObserver(RunLoopActivities activities, bool repeats, long order, Block block);

    RunLoopActivities activities() const { return _activities; }
    bool repeats() const { return _repeats; }
    long order() const { return _order; }

    bool isValid() const;
    // Stops the calls and releases the block; the run loop lets go of the observer.
    void invalidate();

private:
    friend class RunLoop;
    void observe(RunLoopActivities activity);

    const RunLoopActivities _activities;
    const bool _repeats;
    const long _order;
    mutable std::mutex _mutex;
    bool _valid = true;
    Block _block;
};
