#pragma once

#include "foundation/Object.h"

#include <atomic>

// Coordinates a reading of a file with the processes that write it (a
// document still being fetched from the cloud). The one who reads asks the
// coordinator; anyone may cancel it, and the read then ends with a
// cancellation. Safe from any thread.
class FileCoordinator final : public Object {
public:
    void cancel() { _cancelled = true; }
    bool isCancelled() const { return _cancelled; }

private:
    std::atomic<bool> _cancelled = false;
};
