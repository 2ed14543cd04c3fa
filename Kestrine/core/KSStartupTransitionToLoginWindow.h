#pragma once

#include "core/KSStartupTransitionToLockOut.h"

// The first screen of a shared device's login session: the login window,
// which stands on the lock screen, so the start-up locks exactly as the
// lock-screen destination does, with the others' suspension animated. After
// a logout the login window comes up over the last session's picture.
class KSStartupTransitionToLoginWindow final : public KSStartupTransitionToLockOut {
public:
    explicit KSStartupTransitionToLoginWindow(std::shared_ptr<const KSStartupTransitionContext> context);

    void performTransitionWithCompletionBlock(std::function<void()> completionBlock) override;
    // After a logout, KSUIStartupToLoginWindowAnimationController; otherwise none.
    std::shared_ptr<KSUIAnimationController>
    suggestedLockAnimationForTransitionRequest(const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) override;
};
