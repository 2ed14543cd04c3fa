#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

// A timer of the main run loop, on media time: it does not fire while the
// device sleeps, and a jump of the wall clock does not move it. A repeating
// timer fires every interval after its first fire date, skipping the fires it
// missed while its mode was not running; one that does not repeat is
// invalidated when it fires.
class RunLoopTimer final : public Object {
public:
    using Block = std::function<void(RunLoopTimer& timer)>;

    // First fires `interval` seconds from now.
    static std::shared_ptr<RunLoopTimer> withTimeInterval(TimeInterval interval, bool repeats, Block block);
    // First fires at the wall-clock `fireDate` (taken as that many seconds from now).
    static std::shared_ptr<RunLoopTimer> withFireDate(Date fireDate, TimeInterval interval, bool repeats,
                                                      Block block);

    Date fireDate() const;
    // The repeat interval (0 for a timer that does not repeat).
    TimeInterval timeInterval() const { return _interval; }
    bool repeats() const { return _repeats; }

    bool isValid() const;
    // Stops the timer (also from inside its own block) and releases the block.
    void invalidate();

private:
    friend class RunLoop;
    RunLoopTimer(TimeInterval firstFireTime, TimeInterval interval, bool repeats, Block block);
    // The next fire, in media time.
    TimeInterval fireTime() const;
    // Fires when valid and due at `now`; answers whether it fired.
    bool fireIfDue(TimeInterval now);

    const TimeInterval _anchor;
    const TimeInterval _interval;
    const bool _repeats;
    mutable std::mutex _mutex;
    std::uint64_t _repetition = 0;
    bool _valid = true;
    Block _block;
};
