/*
 * Brings up the lock screen at boot by giving the shared boot-lock helper the lock-screen manager,
 * the authentication controller, an animation provider and the completion block. It also serves as
 * the base of the login-window destination, which passes its own destination to the protected
 * constructor and overrides the animation choice.
 */
#include "core/KSStartupTransitionToLockOut.h"

#include "animations/KSUIAnimationController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "workspace/KSUILockOptions.h"
#include "foundation/InternalInconsistencyException.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"

KSStartupTransitionToLockOut::KSStartupTransitionToLockOut(std::shared_ptr<const KSStartupTransitionContext> context)
    : KSStartupTransitionToLockOut(KSStartupTransitionDestination::LockOut, std::move(context)) {}

// The lock-screen manager is dereferenced here, so the shell's lock services must exist before
// this transition is built.
KSStartupTransitionToLockOut::KSStartupTransitionToLockOut(
    KSStartupTransitionDestination destination, std::shared_ptr<const KSStartupTransitionContext> context)
    : KSBaseStartupTransition(destination, std::move(context)),
      _lockScreenManager(*KSShellServices::current().lock().lockScreenManager()),
      _authController(_applicationAuthenticationController()) {}

void KSStartupTransitionToLockOut::performTransitionWithCompletionBlock(std::function<void()> completionBlock) {
    KS_PARAMETER_ASSERT(completionBlock && "completionBlock");
    KSLogCommon().info("Passcode locking if necessary, because we're transitioning at boot to the lockscreen .");
    // The provider may be asked after this method returns, so it holds the transition weakly. Once
    // the transition is gone it answers null, just as the base suggestion does.
    const std::weak_ptr<KSStartupTransitionToLockOut> weakSelf = sharedFromThis<KSStartupTransitionToLockOut>();
    auto animationProvider = std::make_shared<KSUILockAnimationTransactionProvider>(
        [weakSelf](const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) {
            const auto self = weakSelf.lock();
            // This call is virtual, so a subclass changes the animation without repeating the
            // locking.
            return self ? self->suggestedLockAnimationForTransitionRequest(request) : nullptr;
        });
    _lockUIAtBootForPublicReason(_lockScreenManager, _authController, "StartupTransitionToLockOut",
                                 std::move(animationProvider), std::move(completionBlock));
}

std::shared_ptr<KSUIAnimationController> KSStartupTransitionToLockOut::suggestedLockAnimationForTransitionRequest(
    const std::shared_ptr<KSMainWorkspaceTransitionRequest>&) {
    return nullptr;
}
