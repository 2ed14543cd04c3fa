#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class MemoryPressureSource;

// The system's memory status as the shell follows it from the end of
// start-up, and the work that waits for memory to be available. Owned by
// the application object; the status source holds it weakly. Main thread
// only.
class KSMemoryPressure final : public Object {
public:
    // Follows the system's status from now on, starting from normal.
    void startObserving();
    bool underMemoryPressure() const { return _memoryPressureStatus != 1; }
    // Runs `block` now when memory is not under pressure, else once it is
    // back to normal, after the blocks that waited before it.
    void performWhenMemoryIsAvailable(std::function<void()> block);

private:
    // A change to normal or to a warning is posted in process; a repeated
    // status posts nothing.
    void memoryPressureChanged(std::uint64_t status);

    std::uint64_t _memoryPressureStatus = 1;
    std::shared_ptr<MemoryPressureSource> _memoryPressureSource;
    std::vector<std::function<void()>> _blocksAwaitingAvailableMemory;
};
