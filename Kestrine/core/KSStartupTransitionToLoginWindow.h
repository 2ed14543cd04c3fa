#pragma once

#include "core/KSStartupTransitionToLockOut.h"

// The first screen of a shared device's login session: the login window,
// which stands on the lock screen, so the start-up locks exactly as the
// lock-screen destination does.
class KSStartupTransitionToLoginWindow final : public KSStartupTransitionToLockOut {
public:
    explicit KSStartupTransitionToLoginWindow(std::shared_ptr<const KSStartupTransitionContext> context);
};
