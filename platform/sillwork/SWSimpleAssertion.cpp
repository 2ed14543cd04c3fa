/*
 * Ends a claim once: invalidate picks where the block will run, marks the claim invalid and takes
 * the block under the mutex, then runs or queues it with the mutex released.
 */
#include "sillwork/SWSimpleAssertion.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"

SWSimpleAssertion::SWSimpleAssertion(std::string identifier, std::string reason,
                                     std::shared_ptr<DispatchQueue> queue,
                                     InvalidationBlock invalidationBlock)
    : _identifier(std::move(identifier)), _reason(std::move(reason)), _queue(std::move(queue)),
      _invalidationBlock(std::move(invalidationBlock)) {
    // The parameters have been moved from by now, so the checks read the members.
    KS_PARAMETER_ASSERT(_queue != nullptr);
    KS_PARAMETER_ASSERT(_invalidationBlock != nullptr);
}

bool SWSimpleAssertion::isValid() const {
    std::lock_guard lock(_mutex);
    return _valid;
}

void SWSimpleAssertion::invalidate() {
    // Taken first: a misuse must raise before the assertion changes.
    std::shared_ptr<SWSimpleAssertion> deferredSelf;
    bool inPlace = _queue->isCurrent();
    if (!inPlace) {
        deferredSelf = sharedFromThis<SWSimpleAssertion>();
    }
    InvalidationBlock block;
    {
        std::lock_guard lock(_mutex);
        if (!_valid) {
            return;
        }
        _valid = false;
        // Moving the block out lets its captures go once it has run, even if the assertion lives
        // on.
        block = std::move(_invalidationBlock);
        _invalidationBlock = nullptr;
    }
    // The mutex is free here, so the block may call isValid, which answers false, or invalidate,
    // which returns at once.
    if (inPlace) {
        block(*this);
    } else {
        // The captured pointer keeps the assertion alive until its turn comes.
        _queue->async([self = std::move(deferredSelf), block = std::move(block)] { block(*self); });
    }
}

SWDescriptionBuilder SWSimpleAssertion::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_identifier, "identifier");
    builder.appendStringWithName(_reason, "reason");
    builder.appendBoolWithName(isValid(), "valid");
    return builder;
}
