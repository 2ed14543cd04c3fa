#include "workspace/KSWorkspaceTransaction.h"

#include "base/KSAnalytics.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSLockScreenTransactionProvider.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceLockOut.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "applications/KSApplication.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"

#include <algorithm>

namespace {

constexpr std::string_view kCoherencyCheckFailedCounter = "com.orvane.kestrine.workspace.devicecoherencycheckfailed";

} // namespace

KSWorkspaceTransaction::KSWorkspaceTransaction(std::shared_ptr<KSWorkspaceTransitionRequest> request)
    : _display(request ? request->display() : nullptr),
      _transitionRequest(std::move(request)),
      _alertManager(_transitionRequest ? _transitionRequest->fullScreenAlertManager() : nullptr) {
    KS_ASSERT(_transitionRequest, "use initWithTransitionRequest:");
    if (const auto sceneManager =
            KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(_display)) {
        _layoutController = sceneManager->layoutController();
    }
    _transitionRequest->finalize();
}

void KSWorkspaceTransaction::keepAliveForAsyncBlock(std::function<void()> block) {
    if (!block) {
        return;
    }
    const std::string milestone(kKeepAliveMilestone);
    addMilestone(milestone);
    queue()->async([self = sharedFromThis<KSWorkspaceTransaction>(), block = std::move(block), milestone] {
        block();
        self->removeMilestone(milestone);
    });
}

bool KSWorkspaceTransaction::canPerformAdditionalTransition(const std::shared_ptr<KSWorkspaceTransitionRequest>&) {
    return false;
}

void KSWorkspaceTransaction::prepareToPerformAdditionalTransition(
    const std::shared_ptr<KSWorkspaceTransitionRequest>&) {}

void KSWorkspaceTransaction::cancelAdditionalTransition(const std::shared_ptr<KSWorkspaceTransitionRequest>&) {}

void KSWorkspaceTransaction::performAdditionalTransition(const std::shared_ptr<KSWorkspaceTransitionRequest>&) {}

void KSWorkspaceTransaction::addSlaveTransaction(const std::shared_ptr<KSWorkspaceTransaction>& transaction) {
    if (!transaction) {
        return;
    }
    if (std::ranges::find(_slaveTransactions, transaction) == _slaveTransactions.end()) {
        _slaveTransactions.push_back(transaction);
    }
    addChildTransaction(transaction);
}

Value::Dictionary KSWorkspaceTransaction::_customizedDescriptionProperties() const {
    Value::Dictionary properties;
    if (isRootTransaction()) {
        properties["Request"] = _transitionRequest->succinctDescription();
    }
    return properties;
}

void KSWorkspaceTransaction::_didComplete() {
    _performDeviceCoherencyCheck();
    KSTransaction::_didComplete();
}

void KSWorkspaceTransaction::_performDeviceCoherencyCheck() {
    const auto authentication = KSFUserAuthenticationController::sharedInstanceIfExists();
    if (authentication && authentication->isAuthenticated()) {
        return;
    }
    const auto topApplication = KSWorkspaceForegroundPrimaryApplication();
    if (KSWorkspaceActiveAlert()) {
        return;
    }
    if (topApplication && KSWorkspaceIsApplicationAllowedDuringLockOut(*topApplication)) {
        return;
    }
    KSLogCommon().error("Re-locking device because device coherency check failed for transaction %@. "
                        "Active application: %@",
                        succinctDescription(), topApplication);
    KSShellServices::current().base().analytics()->addValueForScalarKey(1, kCoherencyCheckFailedCounter);
    KSWorkspaceLockScreen().lockUIFromSourceWithOptions(
        KSLockSource::AuthenticationLost, {.useScreenOffMode = false, .forceLock = true});
}
