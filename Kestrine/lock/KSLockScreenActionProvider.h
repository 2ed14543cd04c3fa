#pragma once

#include <memory>

class KSLockScreenActionContext;

// Holds a lock-screen action context for the lock-screen action manager,
// which runs the action of the first provider that has one once the device
// unlocks.
class KSLockScreenActionProvider {
public:
    virtual ~KSLockScreenActionProvider() = default;

    // The held context, or nullptr.
    virtual std::shared_ptr<KSLockScreenActionContext> lockScreenActionContext() const = 0;
    // Drops the held context; providers that keep theirs do nothing.
    virtual void invalidateLockScreenActionContext() {}
};
