#pragma once

#include "sillwork/SWDescriptionProviding.h"
#include "sillwork/SWInvalidatable.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>

class SWEventQueue;

// A hold on an event queue: while any lock of a queue is held, the queue
// starts no event. A lock is held from its creation until it is
// relinquished; relinquishing the last lock of an idle queue runs the events
// that were waiting, inside that call. To hand over from one holder to the
// next without letting an event in between, take the new lock before
// relinquishing the old one.
//
// A lock that is dropped while still held is a mistake of its holder, but
// would otherwise hold the queue for good: it is logged and released on a
// later turn of the main queue.
class SWEventQueueLock : public Object, public SWInvalidatable, public SWDescriptionProviding {
public:
    // Main thread only.
    SWEventQueueLock(std::shared_ptr<SWEventQueue> eventQueue, std::string reason);
    ~SWEventQueueLock() override;
    SWEventQueueLock(const SWEventQueueLock&) = delete;
    SWEventQueueLock& operator=(const SWEventQueueLock&) = delete;

    const std::shared_ptr<SWEventQueue>& eventQueue() const { return _eventQueue; }
    const std::string& reason() const { return _reason; }

    // Releases the lock; later calls do nothing. Main thread only.
    void relinquish();
    void invalidate() override { relinquish(); }

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    std::shared_ptr<SWEventQueue> _eventQueue;
    std::string _reason;
    // The queue's record of this lock; 0 once relinquished.
    std::uint64_t _identifier;
};
