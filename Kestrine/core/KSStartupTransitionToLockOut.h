#pragma once

#include "core/KSBaseStartupTransition.h"

class KSLockScreenManager;
class KSMainWorkspaceTransitionRequest;
class KSUIAnimationController;

// The first screen is the lock screen: authentication is revoked when a
// passcode guards the device, and the UI is locked (source 12, forced); the
// transition ends when the lock is done.
class KSStartupTransitionToLockOut : public KSBaseStartupTransition {
public:
    explicit KSStartupTransitionToLockOut(std::shared_ptr<const KSStartupTransitionContext> context);

    KSLockScreenManager& lockScreenManager() const { return _lockScreenManager; }
    const std::shared_ptr<KSUserAuthenticationController>& authController() const { return _authController; }

    void performTransitionWithCompletionBlock(std::function<void()> completionBlock) override;
    // The animation the lock's transaction should run; none (the lock-screen manager's own) here.
    virtual std::shared_ptr<KSUIAnimationController>
    suggestedLockAnimationForTransitionRequest(const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request);

protected:
    KSStartupTransitionToLockOut(KSStartupTransitionDestination destination,
                                 std::shared_ptr<const KSStartupTransitionContext> context);

private:
    // The shell's, which outlives the start-up transition.
    KSLockScreenManager& _lockScreenManager;
    const std::shared_ptr<KSUserAuthenticationController> _authController;
};
