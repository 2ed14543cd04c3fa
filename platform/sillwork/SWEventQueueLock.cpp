#include "sillwork/SWEventQueueLock.h"

#include "sillwork/SWEventQueue.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"

SWEventQueueLock::SWEventQueueLock(std::shared_ptr<SWEventQueue> eventQueue, std::string reason)
    : _eventQueue(std::move(eventQueue)), _reason(std::move(reason)), _identifier(0) {
    KS_PARAMETER_ASSERT(_eventQueue != nullptr);
    _identifier = _eventQueue->_addLockForReason(_reason);
}

SWEventQueueLock::~SWEventQueueLock() {
    if (_identifier != 0) {
        SWEventQueue::_removeDroppedLock(_eventQueue, _identifier, _reason);
    }
}

void SWEventQueueLock::relinquish() {
    KS_ASSERT_MAIN_THREAD();
    if (_identifier == 0) {
        return;
    }
    std::uint64_t identifier = _identifier;
    _identifier = 0;
    _eventQueue->_removeLock(identifier);
}

SWDescriptionBuilder SWEventQueueLock::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_reason, "reason");
    builder.appendStringWithName(_eventQueue->name(), "eventQueue");
    builder.appendBoolWithName(_identifier != 0, "held");
    return builder;
}
