#pragma once

#include "dispatch/DispatchTime.h"
#include "foundation/Object.h"

#include <condition_variable>
#include <mutex>

// A counting semaphore. On the virtual clock a wait runs the work that can run
// meanwhile and moves virtual time up to its time-out.
class DispatchSemaphore final : public Object {
public:
    explicit DispatchSemaphore(long value = 0);

    // Adds one to the count, waking a waiter.
    void signal();
    // Takes one from the count, waiting up to `timeout` seconds for one to be
    // there; false when the time-out passed first.
    bool wait(TimeInterval timeout = DispatchTimeForever);

private:
    std::mutex _mutex;
    std::condition_variable _signalled;
    long _value;
};
