#include "dispatch/DispatchSemaphore.h"

#include "dispatch/Scheduler.h"
#include "foundation/InternalInconsistencyException.h"

DispatchSemaphore::DispatchSemaphore(long value) : _value(value) {
    KS_PARAMETER_ASSERT(value >= 0);
}

void DispatchSemaphore::signal() {
    std::lock_guard lock(_mutex);
    ++_value;
    // Under the lock: a waiter that returns may destroy the semaphore at once.
    _signalled.notify_one();
}

bool DispatchSemaphore::wait(TimeInterval timeout) {
    auto scheduler = Scheduler::shared();
    std::unique_lock lock(_mutex);
    if (!scheduler->wait(lock, _signalled, timeout, [this] { return _value > 0; })) {
        return false;
    }
    --_value;
    return true;
}
