#include "assistant/KSPolicyAggregator.h"

#include "alerts/KSWorkspaceAlertTransitionContext.h"
#include "core/KSRestartManager.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSPolicyAggregator> KSPolicyAggregator::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSPolicyAggregator>::get([] { return std::make_shared<KSPolicyAggregator>(); });
}

std::shared_ptr<KSPolicyAggregator> KSPolicyAggregator::sharedInstanceIfExists() {
    return SharedInstance<KSPolicyAggregator>::ifExists();
}

bool KSPolicyAggregator::allowsTransitionRequest(const KSWorkspaceTransitionRequest& request) const {
    const auto restartManager = _restartManager.lock();
    if (!restartManager || !restartManager->isPendingExit()) {
        return true;
    }
    const auto& alertContext = request.alertContext();
    return alertContext && alertContext->alertToActivate() != nullptr;
}
