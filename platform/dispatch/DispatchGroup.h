#pragma once

#include "dispatch/DispatchTime.h"
#include "foundation/Object.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class DispatchQueue;

// Counts pieces of outstanding work: each enter() is matched by a leave();
// when the count comes back to zero, the notifications run on their queues
// and waiters return.
class DispatchGroup final : public Object {
public:
    void enter();
    // Raises when it has no enter() to match.
    void leave();
    // Runs `work` on `queue` once the group is empty (soon, when it already is).
    void notify(std::shared_ptr<DispatchQueue> queue, std::function<void()> work);
    // Waits up to `timeout` seconds for the group to be empty; false when the time-out passed first.
    bool wait(TimeInterval timeout = DispatchTimeForever);

private:
    using Notification = std::pair<std::shared_ptr<DispatchQueue>, std::function<void()>>;

    std::mutex _mutex;
    std::condition_variable _emptied;
    long _outstanding = 0;
    std::vector<Notification> _notifications;
};
