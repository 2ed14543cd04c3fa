#include "sillwork/SWEventQueue.h"

#include "sillwork/SWEventQueueLock.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"

#include <algorithm>
#include <limits>

namespace {

Logger& SWLogEventQueue() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.sillwork", "EventQueue");
    return logger;
}

} // namespace

SWEventQueue::SWEventQueue(std::string name) : _name(std::move(name)) {}

void SWEventQueue::executeOrAppendEvent(std::shared_ptr<SWEventQueueEvent> event) {
    executeOrInsertEventAtPosition(std::move(event), std::numeric_limits<std::size_t>::max());
}

void SWEventQueue::executeOrPrependEvent(std::shared_ptr<SWEventQueueEvent> event) {
    executeOrInsertEventAtPosition(std::move(event), 0);
}

void SWEventQueue::executeOrPrependEvents(Events events) {
    executeOrInsertEventsAtPosition(std::move(events), 0);
}

void SWEventQueue::executeOrInsertEventAtPosition(std::shared_ptr<SWEventQueueEvent> event,
                                                  std::size_t position) {
    KS_PARAMETER_ASSERT(event != nullptr);
    executeOrInsertEventsAtPosition(Events{std::move(event)}, position);
}

void SWEventQueue::executeOrInsertEventsAtPosition(Events events, std::size_t position) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(std::none_of(events.begin(), events.end(), [](const auto& event) { return !event; }));
    _insertEventsAtPosition(std::move(events), position);
    _executeEventsIfPossible();
}

bool SWEventQueue::hasEventWithPrefix(std::string_view prefix) const {
    KS_ASSERT_MAIN_THREAD();
    auto matches = [prefix](const std::shared_ptr<SWEventQueueEvent>& event) {
        return event->name().starts_with(prefix);
    };
    return (_executingEvent && matches(_executingEvent)) ||
           std::any_of(_events.begin(), _events.end(), matches);
}

void SWEventQueue::cancelEventsWithName(std::string_view name) {
    KS_ASSERT_MAIN_THREAD();
    auto cancelled = std::erase_if(_events, [name](const auto& event) { return event->name() == name; });
    if (cancelled > 0) {
        SWLogEventQueue().debug("%{public}@: cancelled %zu event(s) named \"%{public}@\"", _name, cancelled,
                                std::string(name));
    }
}

std::shared_ptr<SWEventQueueLock> SWEventQueue::acquireLockForReason(std::string reason) {
    return std::make_shared<SWEventQueueLock>(sharedFromThis<SWEventQueue>(), std::move(reason));
}

std::uint64_t SWEventQueue::_addLockForReason(std::string reason) {
    KS_ASSERT_MAIN_THREAD();
    std::uint64_t identifier = _nextLockIdentifier++;
    SWLogEventQueue().debug("%{public}@: lock \"%{public}@\" acquired", _name, reason);
    _locks.push_back(LockRecord{identifier, std::move(reason)});
    return identifier;
}

void SWEventQueue::_removeLock(std::uint64_t identifier) {
    KS_ASSERT_MAIN_THREAD();
    auto record = std::find_if(_locks.begin(), _locks.end(), [identifier](const LockRecord& lock) {
        return lock.identifier == identifier;
    });
    if (record == _locks.end()) {
        return;
    }
    SWLogEventQueue().debug("%{public}@: lock \"%{public}@\" relinquished", _name, record->reason);
    _locks.erase(record);
    _executeEventsIfPossible();
}

void SWEventQueue::_removeDroppedLock(std::shared_ptr<SWEventQueue> queue, std::uint64_t identifier,
                                      const std::string& reason) {
    SWLogEventQueue().error("%{public}@: lock \"%{public}@\" was dropped without being relinquished",
                            queue->_name, reason);
    DispatchQueue::main()->async([queue = std::move(queue), identifier] { queue->_removeLock(identifier); });
}

void SWEventQueue::_insertEventsAtPosition(Events events, std::size_t position) {
    auto at = _events.begin() + static_cast<std::ptrdiff_t>(std::min(position, _events.size()));
    _events.insert(at, std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
}

void SWEventQueue::_executeEventsIfPossible() {
    while (!_executingEvent && _locks.empty() && !_events.empty()) {
        std::shared_ptr<SWEventQueueEvent> event = std::move(_events.front());
        _events.pop_front();
        SWLogEventQueue().debug("%{public}@: executing %{public}@", _name, event->name());
        // Cleared however the handler ends, so that a handler that raises does not stop the queue for good.
        struct ExecutingScope {
            std::shared_ptr<SWEventQueueEvent>& executing;
            ~ExecutingScope() { executing.reset(); }
        } scope{_executingEvent};
        _executingEvent = event;
        event->execute();
    }
}

SWDescriptionBuilder SWEventQueue::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_name, "name");
    builder.appendObjectWithNameSkipIfNil(_executingEvent, "executingEvent", true);
    builder.appendUnsignedIntegerWithName(_locks.size(), "locks");
    builder.appendUnsignedIntegerWithName(_events.size(), "pendingEvents");
    return builder;
}

SWDescriptionBuilder
SWEventQueue::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        Value::Array reasons;
        for (const LockRecord& lock : _locks) {
            reasons.emplace_back(lock.reason);
        }
        builder.appendArraySectionWithNameSkipIfEmpty(reasons, "lockReasons", true);
        builder.appendArraySectionWithNameSkipIfEmpty(Events(_events.begin(), _events.end()), "pendingEvents",
                                                      true);
    });
    return builder;
}
