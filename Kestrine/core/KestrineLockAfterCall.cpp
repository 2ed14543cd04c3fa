#include "core/Kestrine.h"

#include "animations/KSScreenFadeAnimationController.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSBacklightController.h"
#include "core/KSUILockOptions.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSInCallAlertManager.h"
#include "telephony/KSTelephonyManager.h"
#include "update/KSSetupManager.h"
#include "workspace/KSActivationSettings.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWSettingFlag.h"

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
    if (lockScreenActive && KSLockScreenManager::sharedInstance()->isUILocked()) {
        if (forLockPress)
            KSBacklightController::sharedInstance()->setBacklightFactor(
                0, KSBacklightChangeSourceFullScreenAlert);
        return;
    }
    const bool animate = inCallAlertActive && callExists && !lockScreenActive;
    const bool shouldDim = forLockPress && animate;
    const auto lock = [animate, shouldDim, forLockPress] {
        Value options;
        options.set(kKSUILockOptionsAfterCallKey, Value(true));
        options.set(kKSUILockOptionsAnimateLockScreenActivationKey, Value(animate));
        options.set(kKSUILockOptionsAnimateLockScreenActivationShouldDimKey, Value(shouldDim));
        options.set(kKSUILockOptionsLockAutomaticallyKey, Value(true));
        options.set(kKSUILockOptionsUseScreenOffModeKey, Value(forLockPress));
        options.set(kKSUILockOptionsForceLockKey, Value(true));
        KSLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(kKSLockSourceAfterCall, options);
        if (KSSetupManager::sharedInstance()->isInSetupMode())
            _relaunchSetupApplicationUnderLockScreen();
    };
    const auto fade = KSScreenFadeAnimationController::sharedInstance();
    if (shouldDim || !forLockPress || !KSBacklightController::sharedInstance()->screenIsOn() ||
        fade->isFadeOutAnimationInProgress()) {
        lock();
        return;
    }
    fade->fadeOutForSourceCompletion(KSBacklightChangeSourceFullScreenAlert, [lock] {
        // A fade back in that began meanwhile means the user is back: no lock.
        if (!KSScreenFadeAnimationController::sharedInstance()->isFadeInAnimationInProgress())
            lock();
    });
}

// Setup goes on in front of the lock screen.
void Kestrine::_relaunchSetupApplicationUnderLockScreen() {
    const auto setup = KSApplicationController::sharedInstance()->setupApplication();
    const auto workspace = KSMainWorkspace::sharedInstanceIfExists();
    if (!setup || !workspace)
        return;
    const auto entity = KSWorkspaceApplication::entityForApplication(setup);
    entity->setFlagForActivationSetting(SWSettingFlagYes,
                                        kKSAppActivationSettingLaunchForegroundUnderLockScreen);
    const auto request = workspace->createRequestForApplicationActivationOptions(entity, 1);
    request->setEventLabel("ActivateGreetel");
    workspace->executeTransitionRequest(request);
}
