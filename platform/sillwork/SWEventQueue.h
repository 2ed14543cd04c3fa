#pragma once

#include "sillwork/SWDescriptionProviding.h"
#include "sillwork/SWEventQueueEvent.h"

#include "foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SWEventQueueLock;

// A serial queue of named events on the main thread: one event runs at a
// time, each to the end of its handler before the next starts.
//
// The executeOr... calls run the event at once when the queue is idle (no
// event running, none waiting) and no lock is held; otherwise they place it
// at the end, at the front or at a position among the waiting events (a
// position past the end is the end). An event queued by a running event runs
// after it, in its turn. While any lock (SWEventQueueLock) is held, no event
// starts; an event may take a lock in its handler so that the events after it
// wait until it is relinquished.
//
// Everything here is main thread only.
class SWEventQueue : public Object, public SWDescriptionProviding {
public:
    using Events = std::vector<std::shared_ptr<SWEventQueueEvent>>;

    explicit SWEventQueue(std::string name);

    const std::string& name() const { return _name; }

    void executeOrAppendEvent(std::shared_ptr<SWEventQueueEvent> event);
    void executeOrPrependEvent(std::shared_ptr<SWEventQueueEvent> event);
    // Placed at the front in the order given.
    void executeOrPrependEvents(Events events);
    void executeOrInsertEventAtPosition(std::shared_ptr<SWEventQueueEvent> event, std::size_t position);
    // Placed from `position` on, in the order given.
    void executeOrInsertEventsAtPosition(Events events, std::size_t position);

    // The event whose handler is running, or nullptr between events.
    const std::shared_ptr<SWEventQueueEvent>& executingEvent() const { return _executingEvent; }
    // True when the running event or a waiting one has a name starting with `prefix`.
    bool hasEventWithPrefix(std::string_view prefix) const;
    // Drops every waiting event named exactly `name`; the running one goes on.
    void cancelEventsWithName(std::string_view name);

    // A new lock on this queue, held until it is relinquished.
    std::shared_ptr<SWEventQueueLock> acquireLockForReason(std::string reason);
    // Whether any lock is held.
    bool isLocked() const { return !_locks.empty(); }

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    friend class SWEventQueueLock;

    struct LockRecord {
        std::uint64_t identifier;
        std::string reason;
    };

    // For the locks: the record of a new lock, and its release.
    std::uint64_t _addLockForReason(std::string reason);
    void _removeLock(std::uint64_t identifier);
    // A lock went away while held: its release waits for a turn of the main
    // queue, so that no event runs inside the destruction. From any thread.
    static void _removeDroppedLock(std::shared_ptr<SWEventQueue> queue, std::uint64_t identifier,
                                   const std::string& reason);

    void _insertEventsAtPosition(Events events, std::size_t position);
    // Runs waiting events, one after the other, while the queue may run them.
    void _executeEventsIfPossible();

    std::string _name;
    std::deque<std::shared_ptr<SWEventQueueEvent>> _events;
    std::vector<LockRecord> _locks;
    std::shared_ptr<SWEventQueueEvent> _executingEvent;
    std::uint64_t _nextLockIdentifier = 1;
};
