/*
 * Puts two vetoes in front of the member rules: the user must be authenticated, and the sync
 * controller must not be in use. Only then does the base class ask the rules added to it.
 */
#include "lock/KSLockScreenAutoUnlockAggregateRule.h"

#include "base/KSShellServices.h"
#include "update/KSSyncController.h"

#include "kestrinefoundation/KSFUserAuthenticationController.h"

KSLockScreenAutoUnlockAggregateRule::KSLockScreenAutoUnlockAggregateRule(
    std::shared_ptr<KSFUserAuthenticationController> controller)
    : KSLockScreenAutoUnlockAggregateRule(std::move(controller),
                                          KSShellServices::current().update().syncController()) {}

KSLockScreenAutoUnlockAggregateRule::KSLockScreenAutoUnlockAggregateRule(
    std::shared_ptr<KSFUserAuthenticationController> controller,
    std::shared_ptr<KSSyncController> syncController)
    : _userAuthenticationController(std::move(controller)), _syncController(std::move(syncController)) {}

bool KSLockScreenAutoUnlockAggregateRule::shouldAutoUnlockForSource(KSUnlockSource source) const {
    // A missing controller counts as not authenticated, so the answer is no.
    if (!_userAuthenticationController || !_userAuthenticationController->isAuthenticated()) {
        return false;
    }
    // The controller is held weakly; once it is gone it vetoes nothing.
    if (const auto syncController = _syncController.lock(); syncController && syncController->isInUse()) {
        return false;
    }
    return KSAutoUnlockComposableRule::shouldAutoUnlockForSource(source);
}
