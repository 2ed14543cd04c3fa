#include "core/Kestrine.h"

#include "backlight/KSBacklightController.h"
#include "core/KSUILockOptions.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSInCallAlertManager.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "kestrineservices/KSLoggingSubsystem.h"

namespace {

// The lock source of a lock after a call.
constexpr int kLockSourceAfterCall = 9;

} // namespace

void Kestrine::lockAfterCallDidEndForLockPress(bool forLockPress) {
    _dontLockOnNextLockUp = false;
    KSWorkspaceClearInterruptedByPhoneFlag();
    KSLogCommon().info("locking after call");
    const auto telephony = KSTelephonyManager::sharedTelephonyManager();
    if (telephony->isEmergencyCallbackModeEnabled())
        return;
    const auto activeAlert = KSWorkspaceActiveAlert();
    const bool lockScreenActive = activeAlert && activeAlert->isKindOf<KSLockScreenViewControllerBase>();
    const bool inCallAlertActive =
        activeAlert && KSInCallAlertManager::sharedInstance()->currentActiveInCallAlert() == activeAlert;
    const bool callExists = telephony->inCall() || KSConferenceManager::sharedInstance()->inVidlink();
    const auto lockManager = KSLockScreenManager::sharedInstance();
    if (lockScreenActive && lockManager->isUILocked()) {
        if (forLockPress)
            KSBacklightController::sharedInstance()->setBacklightFactor(0, KSBacklightChangeSourceFullScreenAlert);
        return;
    }
    const bool animate = inCallAlertActive && callExists && !lockScreenActive;
    Value options;
    options.set(kKSUILockOptionsAfterCallKey, Value(true));
    options.set(kKSUILockOptionsAnimateLockScreenActivationKey, Value(animate));
    options.set(kKSUILockOptionsAnimateLockScreenActivationShouldDimKey, Value(forLockPress && animate));
    options.set(kKSUILockOptionsLockAutomaticallyKey, Value(true));
    options.set(kKSUILockOptionsUseScreenOffModeKey, Value(forLockPress));
    options.set(kKSUILockOptionsForceLockKey, Value(true));
    lockManager->lockUIFromSourceWithOptions(kLockSourceAfterCall, options);
}
