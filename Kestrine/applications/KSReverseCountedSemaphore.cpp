/*
 * Keeps a readable count beside a DispatchGroup, which does the waiting.
 */
#include "applications/KSReverseCountedSemaphore.h"

#include "dispatch/DispatchGroup.h"

KSReverseCountedSemaphore::KSReverseCountedSemaphore() : _group(std::make_shared<DispatchGroup>()) {}

void KSReverseCountedSemaphore::increment() {
    _count.fetch_add(1);
    _group->enter();
}

void KSReverseCountedSemaphore::decrement() {
    // Leaves first, so that if this raises for an unmatched call the count stays unchanged.
    _group->leave();
    _count.fetch_sub(1);
}

bool KSReverseCountedSemaphore::waitWithTimeout(TimeInterval timeout) {
    return _group->wait(timeout);
}
