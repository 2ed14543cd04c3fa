#pragma once

#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWEventQueueLock.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <functional>
#include <memory>

// A reachability shift runs as the workspace event `name`: `body` gets the owner and a
// relinquish it calls when its animation ends, and the workspace queue waits for it under the
// lock `name`. An owner gone by then runs nothing; `immediately` puts the event first.
template <class Owner>
void KSPerformReachabilityWorkspaceEvent(
    const char* name, const std::weak_ptr<Owner>& owner, bool immediately,
    std::function<void(const std::shared_ptr<Owner>& self, std::function<void()> relinquish)> body) {
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    auto event = SWEventQueueEvent::eventWithNameHandler(name, [name, owner, queue, body = std::move(body)] {
        const std::shared_ptr<Owner> self = owner.lock();
        if (!self) {
            return;
        }
        const auto lock = queue->acquireLockForReason(name);
        body(self, [lock] { lock->relinquish(); });
    });
    if (immediately) {
        queue->executeOrPrependEvent(std::move(event));
    } else {
        queue->executeOrAppendEvent(std::move(event));
    }
}
