#pragma once

#include <memory>

class KSLockScreenActionContext;

// Runs lock-screen actions: at once, after the passcode, or after unlock, as
// the context asks.
class KSLockScreenActionHandler {
public:
    virtual ~KSLockScreenActionHandler() = default;
    virtual void
    handleLockScreenActionWithContext(const std::shared_ptr<KSLockScreenActionContext>& context) = 0;
};
