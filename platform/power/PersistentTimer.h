#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class RunLoop;
class RunLoopTimer;

// A timer at a wall-clock date, kept for a named service by the system's
// power management. One that may not wake the system waits while the device
// sleeps and fires on the wake when its date passed meanwhile; it never fires
// before its date, also when the wall clock was set back. It fires once, on
// the run loop it was scheduled on (main thread only).
class PersistentTimer final : public Object {
public:
    using Block = std::function<void(PersistentTimer& timer)>;

    struct Options {
        // Whether the timer may wake a sleeping system.
        bool wakesSystem = false;
        // Whether the user sees what it fires for (kept for the power log).
        bool userVisible = false;
        // The share of the wait the system may cut short to batch wakes; 1.0
        // never fires early.
        double minimumEarlyFireProportion = 1.0;
    };

    PersistentTimer(Date fireDate, std::string serviceIdentifier, Options options, Block block);
    ~PersistentTimer() override;
    PersistentTimer(const PersistentTimer&) = delete;
    PersistentTimer& operator=(const PersistentTimer&) = delete;

    Date fireDate() const { return _fireDate; }
    const std::string& serviceIdentifier() const { return _serviceIdentifier; }
    const Options& options() const { return _options; }

    // Starts the wait on `runLoop`, in its common modes.
    void scheduleInRunLoop(RunLoop& runLoop);
    bool isValid() const { return static_cast<bool>(_block); }
    // Stops the timer (also from inside its own block) and releases the block.
    void invalidate();

private:
    // Waits again for the rest of the time to the date, or fires when it came.
    void _arm();
    void _fire();

    Date _fireDate;
    std::string _serviceIdentifier;
    Options _options;
    Block _block;
    RunLoop* _runLoop = nullptr;
    std::shared_ptr<RunLoopTimer> _timer;
    std::uint64_t _wakeObserver = 0;
};
