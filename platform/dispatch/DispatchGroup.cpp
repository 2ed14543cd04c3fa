/*
 * Counts outstanding work under one mutex and releases waiters and queued notifications when the
 * count returns to zero. Notifications are handed to their queues outside the lock.
 */
#include "dispatch/DispatchGroup.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/Scheduler.h"
#include "foundation/InternalInconsistencyException.h"

void DispatchGroup::enter() {
    std::lock_guard lock(_mutex);
    ++_outstanding;
}

void DispatchGroup::leave() {
    std::vector<Notification> due;
    {
        std::lock_guard lock(_mutex);
        KS_ASSERT(_outstanding > 0, "DispatchGroup::leave() without a matching enter()");
        if (--_outstanding > 0) {
            return;
        }
        // Emptying the list makes each notification run once, even if the group is entered again
        // later.
        due.swap(_notifications);
        // Under the lock: a waiter that returns may destroy the group at once.
        _emptied.notify_all();
    }
    // Uses only the local list, since the group itself may already be destroyed.
    for (auto& [queue, work] : due) {
        queue->async(std::move(work));
    }
}

void DispatchGroup::notify(std::shared_ptr<DispatchQueue> queue, std::function<void()> work) {
    KS_PARAMETER_ASSERT(queue != nullptr);
    KS_PARAMETER_ASSERT(work != nullptr);
    {
        std::lock_guard lock(_mutex);
        // Tested and appended under one lock, so the last leave cannot miss this notification.
        if (_outstanding > 0) {
            _notifications.emplace_back(std::move(queue), std::move(work));
            return;
        }
    }
    queue->async(std::move(work));
}

bool DispatchGroup::wait(TimeInterval timeout) {
    auto scheduler = Scheduler::shared();
    std::unique_lock lock(_mutex);
    return scheduler->wait(lock, _emptied, timeout, [this] { return _outstanding == 0; });
}
