/*
 * Gives the base transaction's request back in its main workspace type; the unchecked cast holds
 * because the constructor accepts no other kind of request.
 */
#include "workspace/KSMainWorkspaceTransaction.h"

#include "workspace/KSMainWorkspaceTransitionRequest.h"

KSMainWorkspaceTransaction::KSMainWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSWorkspaceTransaction(std::move(request)) {}

std::shared_ptr<KSMainWorkspaceTransitionRequest> KSMainWorkspaceTransaction::transitionRequest() const {
    return std::static_pointer_cast<KSMainWorkspaceTransitionRequest>(KSWorkspaceTransaction::transitionRequest());
}
