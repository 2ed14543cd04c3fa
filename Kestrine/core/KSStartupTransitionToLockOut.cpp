#include "core/KSStartupTransitionToLockOut.h"

#include "core/KSLog.h"
#include "foundation/InternalInconsistencyException.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"

KSStartupTransitionToLockOut::KSStartupTransitionToLockOut(std::shared_ptr<const KSStartupTransitionContext> context)
    : KSStartupTransitionToLockOut(KSStartupTransitionDestination::LockOut, std::move(context)) {}

KSStartupTransitionToLockOut::KSStartupTransitionToLockOut(KSStartupTransitionDestination destination,
                                                           std::shared_ptr<const KSStartupTransitionContext> context)
    : KSBaseStartupTransition(destination, std::move(context)),
      _lockScreenManager(KSLockScreenManager::sharedInstance()),
      _authController(_applicationAuthenticationController()) {}

void KSStartupTransitionToLockOut::performTransitionWithCompletionBlock(std::function<void()> completionBlock) {
    KS_PARAMETER_ASSERT(completionBlock && "completionBlock");
    KSLogCommon().info("Passcode locking if necessary, because we're transitioning at boot to the lockscreen .");
    _lockUIAtBootForPublicReason(_lockScreenManager, _authController, "StartupTransitionToLockOut",
                                 std::move(completionBlock));
}
