#pragma once

#include "foundation/Clock.h"
#include "foundation/Object.h"

#include <atomic>
#include <cstdint>
#include <memory>

class DispatchGroup;

// Counts pieces of work in flight so that someone can wait until none is
// left. Safe from any thread.
class KSReverseCountedSemaphore final : public Object {
public:
    KSReverseCountedSemaphore();

    void increment();
    // Raises when there is no increment to match.
    void decrement();
    std::int64_t count() const { return _count.load(); }

    // Blocks until the count is 0 or `timeout` seconds have passed; true when
    // the count reached 0.
    bool waitWithTimeout(TimeInterval timeout);

private:
    const std::shared_ptr<DispatchGroup> _group;
    std::atomic<std::int64_t> _count{0};
};
