#include "workspace/KSSystemGestureWorkspaceTransaction.h"

#include "scenes/KSKeyboardSuppressionManager.h"
#include "notifications/KSNotificationCenterController.h"
#include "workspace/KSControlCenterPanel.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKGestureRecognizer.h"

#include <fmt/format.h>

KSSystemGestureWorkspaceTransaction::KSSystemGestureWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSMainWorkspaceTransaction(std::move(request)) {}

void KSSystemGestureWorkspaceTransaction::finishWithCompletionType(std::int64_t completionType) {
    _completionType = completionType;
    _finishWithCompletionType(completionType);
}

void KSSystemGestureWorkspaceTransaction::_begin() {
    if (!_gestureRecognizer) {
        RaiseInternalInconsistency("Trying to _begin but I'm not tracking a system gesture");
    }
    // Named after the finished object's class, known only once it is built.
    _keyboardSuppressionReason = fmt::format("{}-{}", className(), static_cast<const void*>(this));
    const auto& context = transitionRequest()->applicationContext();
    if (context && (context->previousApplications().size() >= 2 || context->applications().size() >= 2)) {
        KSKeyboardSuppressionManager::sharedInstance()->startSuppressingKeyboardWithReasonPredicate(
            _keyboardSuppressionReason, nullptr);
    }
    _setupAnimation();
    KSMainWorkspaceTransaction::_begin();
    _beginAnimation();
}

void KSSystemGestureWorkspaceTransaction::_didComplete() {
    KSKeyboardSuppressionManager::sharedInstance()->stopSuppressingKeyboardWithReason(_keyboardSuppressionReason);
    KSMainWorkspaceTransaction::_didComplete();
}

void KSSystemGestureWorkspaceTransaction::_dismissNotificationCenterAndControlCenter() {
    if (const auto notificationCenter = KSNotificationCenterController::sharedInstanceIfExists();
        notificationCenter && notificationCenter->isVisible()) {
        notificationCenter->dismissAnimated(true);
    }
    if (const auto controlCenter = KSControlCenterPanel::ifExists();
        controlCenter && controlCenter->isVisible()) {
        controlCenter->dismissAnimated(true);
    }
}
