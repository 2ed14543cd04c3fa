/*
 * Frames a gesture-driven transaction around the base one: _begin() suppresses the keyboard and
 * runs the subclass's animation hooks, and _didComplete() lifts the suppression. Both ends share
 * one reason string, so it is built at begin and kept until completion.
 */
#include "workspace/KSSystemGestureWorkspaceTransaction.h"

#include "base/KSShellServices.h"
#include "scenes/KSKeyboardSuppressionManager.h"
#include "workspace/KSControlCenterPanel.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSNotificationsWorkspaceProvider.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKGestureRecognizer.h"

#include <fmt/format.h>

KSSystemGestureWorkspaceTransaction::KSSystemGestureWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSMainWorkspaceTransaction(std::move(request)) {}

// The value is stored first, so completionType() already gives the outcome inside the subclass's
// hook.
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
    // Either side of the transition counts: one application becoming two suppresses the keyboard,
    // one replacing one does not.
    if (context && (context->previousApplications().size() >= 2 || context->applications().size() >= 2)) {
        KSShellServices::current().scenes().keyboardSuppressionManager()->startSuppressingKeyboardWithReasonPredicate(
            _keyboardSuppressionReason, nullptr);
    }
    // The set-up hook runs before the base class begins and the start hook after it.
    _setupAnimation();
    KSMainWorkspaceTransaction::_begin();
    _beginAnimation();
}

void KSSystemGestureWorkspaceTransaction::_didComplete() {
    // Sent whether or not _begin() started a suppression.
    KSShellServices::current().scenes().keyboardSuppressionManager()->stopSuppressingKeyboardWithReason(
        _keyboardSuppressionReason);
    KSMainWorkspaceTransaction::_didComplete();
}

void KSSystemGestureWorkspaceTransaction::_dismissNotificationCenterAndControlCenter() {
    KSShellServices::current()
        .workspace().mainWorkspace()
        ->providers()
        .notifications->dismissNotificationCenterIfVisible();
    // Asks only for a panel that already exists, so none is created just to be dismissed.
    if (const auto controlCenter = KSShellServices::current().workspace().controlCenterPanelIfExists();
        controlCenter && controlCenter->isVisible()) {
        controlCenter->dismissAnimated(true);
    }
}
