#include "base/KSCorvidScreenAttachment.h"

#include <mutex>

namespace {

std::mutex& attachedLock() {
    static std::mutex lock;
    return lock;
}

bool& attachedFlag() {
    static bool attached = false;
    return attached;
}

} // namespace

bool KSCorvidScreenIsAttachedAnyThread() {
    std::lock_guard guard(attachedLock());
    return attachedFlag();
}

void KSSetCorvidScreenAttached(bool attached) {
    std::lock_guard guard(attachedLock());
    attachedFlag() = attached;
}
