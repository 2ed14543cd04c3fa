/*
 * Prepares the change from one alert to a lock screen, then leaves the change itself to the
 * alert-to-alert base class. The request is checked before the base is built from it. On begin,
 * the leaving alert decides what is prepared: a note to the lock screen about a call, a changed
 * setting on a remote alert, or a fade chosen through setAnimation. Analogous alerts skip all of
 * this, and the base's begin runs last in every case.
 */
#include "alerts/KSAlertToLockScreenWorkspaceTransaction.h"

#include "alerts/KSRemoteAlertAdapter.h"
#include "alerts/KSUIAnimationFadeAlertToLockscreen.h"
#include "alerts/KSUIAnimationRemoteAlertCrossFades.h"
#include "alerts/KSUIFullscreenAlertAdapter.h"
#include "applications/KSDeactivationSettings.h"
#include "base/KSShellServices.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWSettingFlag.h"

namespace {

// Called from the constructor's initialiser list, so the check precedes the base. Each step
// tolerates null, so a missing request, context or alert reaches the assertion instead of being
// dereferenced. The returned reference is the argument itself.
const std::shared_ptr<KSMainWorkspaceTransitionRequest>&
checkedRequest(const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) {
    const auto& alertContext = request ? request->alertContext() : nullptr;
    const auto& activating = alertContext ? alertContext->alertToActivate() : nullptr;
    KS_ASSERT(activating && activating->representsAlertOfClass<KSLockScreenViewControllerBase>(),
              "This transaction can only handle activating a lockscreen.");
    return request;
}

// The calls the telephony manager knows are this device's own: the
// simulated device relays none from elsewhere.
bool anyCallIsEndpointOnCurrentDevice() {
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    return telephony && telephony->inCall();
}

} // namespace

KSAlertToLockScreenWorkspaceTransaction::KSAlertToLockScreenWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSAlertToAlertWorkspaceTransaction(checkedRequest(request)) {}

void KSAlertToLockScreenWorkspaceTransaction::_noteReturnToCallIfNecessary() const {
    const auto lockScreen = std::dynamic_pointer_cast<KSLockScreenViewControllerBase>(_toAlert());
    const auto remote = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(_fromAlert());
    // The value passed is the negated home-button flag: an in-call alert left by the home button
    // passes false, any other departure passes true.
    if (lockScreen && remote && remote->matchesInCallUIService() && anyCallIsEndpointOnCurrentDevice()) {
        lockScreen->noteNextUnlockShouldReturnToCallIfPossible(!remote->userRequestedHomeButtonDismissal());
    }
}

void KSAlertToLockScreenWorkspaceTransaction::_begin() {
    if (!KSWorkspaceEntitiesAreAnalogous(activatingAlert(), deactivatingAlert())) {
        const auto toAlert = _toAlert();
        const auto fromAlert = _fromAlert();
        const auto remote = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(fromAlert);
        _noteReturnToCallIfNecessary();
        if (activation()) {
            if (remote && remote->dismissOnUILock()) {
                // It leaves for good, not only losing events under the lock screen.
                remote->setFlagForDeactivationSetting(SWSettingFlagNo, kKSDeactivationSettingAlertEventOnly);
            }
        } else if (remote || std::dynamic_pointer_cast<KSUIFullscreenAlertAdapter>(fromAlert)) {
            const auto lockScreen = std::dynamic_pointer_cast<KSLockScreenViewControllerBase>(toAlert);
            // This test comes first, so a remote alert over such a lock screen gets this fade and
            // not the remote one. A full-screen adapter alert that fails it gets no animation
            // here.
            if (lockScreen && lockScreen->isUncoveredByFadingAlerts()) {
                setAnimation(std::make_shared<KSUIAnimationFadeAlertToLockscreen>(transitionRequest()));
            } else if (remote) {
                setAnimation(std::make_shared<KSUIAnimationRemoteAlertToAlert>(transitionRequest()));
            }
        }
    }
    KSAlertToAlertWorkspaceTransaction::_begin();
}
