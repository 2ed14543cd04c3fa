#include "lock/KSLockScreenToAlertWorkspaceTransaction.h"

#include "alerts/KSUIAnimationFadeAlertToAlert.h"
#include "alerts/KSUIAnimationFadeLockscreenToAlert.h"
#include "alerts/KSUIFullscreenAlertAdapter.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "update/KSLogoutProgressAlertViewController.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"

namespace {

std::shared_ptr<KSWorkspaceAlert> lockScreenEntityToDeactivate(const KSMainWorkspaceTransitionRequest& request) {
    const auto& alertContext = request.alertContext();
    auto leaving = alertContext ? alertContext->alertToDeactivate() : nullptr;
    KS_ASSERT(leaving && leaving->representsAlertOfClass<KSLockScreenViewControllerBase>(),
              "This transaction can only handle deactivating a lockscreen.");
    return leaving;
}

} // namespace

KSLockScreenToAlertWorkspaceTransaction::KSLockScreenToAlertWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSAlertToAlertWorkspaceTransaction(request),
      _deactivatingLockScreenWorkspaceAlert(lockScreenEntityToDeactivate(*request)) {}

void KSLockScreenToAlertWorkspaceTransaction::_begin() {
    const auto& activating = activatingAlert();
    if (activation() && activating && activating != _deactivatingLockScreenWorkspaceAlert &&
        !KSWorkspaceEntitiesAreAnalogous(activating, _deactivatingLockScreenWorkspaceAlert)) {
        const auto toAlert = activating->alert();
        if (std::dynamic_pointer_cast<KSUIFullscreenAlertAdapter>(toAlert)) {
            setAnimation(std::make_shared<KSUIAnimationFadeLockscreenToAlert>(transitionRequest()));
        } else if (std::dynamic_pointer_cast<KSLogoutProgressAlertViewController>(toAlert)) {
            setAnimation(std::make_shared<KSUIAnimationFadeAlertToAlert>(transitionRequest()));
        }
    }
    KSAlertToAlertWorkspaceTransaction::_begin();
}

void KSLockScreenToAlertWorkspaceTransaction::_didComplete() {
    const auto controller =
        std::dynamic_pointer_cast<KSLockScreenViewControllerBase>(_deactivatingLockScreenWorkspaceAlert->alert());
    controller->noteNextUnlockShouldReturnToCallIfPossible(false);
    controller->didCompleteTransitionOutOfLockScreen();
    KSAlertToAlertWorkspaceTransaction::_didComplete();
}
