#pragma once

#include "lock/KSLockScreenActionProvider.h"

#include "foundation/Object.h"

#include <memory>

// Holds one lock-screen action context for the lock-screen action manager:
// the cover registers one for a context that waits in the lock screen's
// modal presenter when it prepares an unlock.
class KSSimpleLockScreenActionProvider final : public Object, public KSLockScreenActionProvider {
public:
    KSSimpleLockScreenActionProvider() = default;

    std::shared_ptr<KSLockScreenActionContext> lockScreenActionContext() const override { return _context; }
    void setLockScreenActionContext(std::shared_ptr<KSLockScreenActionContext> context) {
        _context = std::move(context);
    }
    void invalidateLockScreenActionContext() override { _context = nullptr; }

private:
    std::shared_ptr<KSLockScreenActionContext> _context;
};
