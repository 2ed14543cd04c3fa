#include "core/KSBaseStartupTransition.h"

#include "animations/KSUIAnimationController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "workspace/KSUILockOptions.h"
#include "core/Kestrine.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"

KSBaseStartupTransition::KSBaseStartupTransition(KSStartupTransitionDestination destination,
                                                 std::shared_ptr<const KSStartupTransitionContext> context)
    : _destination(destination), _context(std::move(context)),
      _mainWorkspace(KSShellServices::current().workspace().mainWorkspace()) {}

void KSBaseStartupTransition::performTransitionWithCompletionBlock(std::function<void()> completionBlock) {
    KS_PARAMETER_ASSERT(completionBlock && "completionBlock");
    completionBlock();
}

std::shared_ptr<KSMainWorkspaceTransaction> KSBaseStartupTransition::_transactionWithAnimationCompletion(
    std::shared_ptr<KSMainWorkspaceTransaction> transaction, std::shared_ptr<KSUIAnimationController> animation,
    std::function<void()> completion) {
    if (!transaction) {
        // Nothing carries the request; the time-out ends the start-up.
        return nullptr;
    }
    transaction->setSuggestedAnimationController(std::move(animation));
    transaction->setCompletionBlock([completion = std::move(completion)](bool) { completion(); });
    return transaction;
}

std::shared_ptr<KSUserAuthenticationController> KSBaseStartupTransition::_applicationAuthenticationController() {
    const auto app = KSApp();
    return app && app->authenticationController() ? app->authenticationController()
                                                  : KSUserAuthenticationController::sharedInstance();
}

void KSBaseStartupTransition::_lockUIAtBootForPublicReason(
    KSLockScreenManager& lockScreenManager,
    const std::shared_ptr<KSUserAuthenticationController>& authController, const std::string& publicReason,
    std::shared_ptr<KSUILockAnimationTransactionProvider> animationProvider, std::function<void()> completion) {
    authController->revokeAuthenticationIfNecessaryForPublicReason(publicReason);
    lockScreenManager.lockUIFromSourceWithOptionsCompletion(
        KSLockSource::Startup,
        {.lockAutomatically = true,
         .useScreenOffMode = false,
         .forceLock = true,
         .animationTransactionProvider = std::move(animationProvider)},
        [completion = std::move(completion)](bool) { completion(); });
}

void KSBaseStartupTransition::_begin() {
    const std::string milestone = className();
    addMilestone(milestone);
    std::weak_ptr<KSBaseStartupTransition> weakSelf = sharedFromThis<KSBaseStartupTransition>();
    DispatchQueue::main()->after(kTimeout, [weakSelf, milestone] {
        if (const auto transition = weakSelf.lock()) {
            transition->_finish(milestone, true);
        }
    });
    performTransitionWithCompletionBlock([weakSelf, milestone] {
        if (const auto transition = weakSelf.lock()) {
            transition->_finish(milestone, false);
        }
    });
    KSTransaction::_begin();
}

void KSBaseStartupTransition::_finish(const std::string& milestone, bool timedOut) {
    if (!isWaitingForMilestone(milestone)) {
        return;
    }
    if (timedOut) {
        _timedOut = true;
        KSLogCommon().error("Start-up transition %{public}@ did not finish within %{public}@ s; completing it",
                            milestone, std::to_string(static_cast<int>(kTimeout)));
    }
    removeMilestone(milestone);
}
