#include "workspace/KSWorkspaceActivationResult.h"

#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "sillwork/SWTransaction.h"
#include "welkin/WKSOpenApplication.h"

void KSWorkspaceSendActivationResultForTransaction(KSWorkspaceApplicationTransitionContext& context,
                                                   SWTransaction& transaction, bool failure) {
    if (context.hasSentActivationResult()) {
        return;
    }
    const std::int64_t code = failure ? 1 : 0;
    const auto& error = transaction.error();
    context.sendActivationResultErrorCodeReason(code, error ? error->localizedFailureReason() : std::string());
    transaction._addAuditHistoryItem("Sent activation result; error = " +
                                     WKSOpenApplicationErrorCodeToString(static_cast<WKSOpenApplicationErrorCode>(code)));
}
