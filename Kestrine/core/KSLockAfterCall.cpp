/*
 * Decides how the device locks when a call ends, and handles the backlight and the proximity
 * events. lockAfterCallDidEndForLockPress first rules out the cases that need no lock, then locks
 * at once or after a screen fade. proximityChanged turns a proximity notice into a backlight
 * change, while updateProximitySettings names the client that is to get such events.
 * _dontLockOnNextLockUp is shared state, cleared both by the lock after a call and by an undimming
 * with the lock button up.
 */
#include "core/KSLockAfterCall.h"

#include "base/KSShellServices.h"
#include "core/Kestrine.h"
#include "hardware/KSLockHardwareButton.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSSoundController.h"
#include "core/KSRestartManager.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSInCallAlertManager.h"
#include "telephony/KSTelephonyManager.h"
#include "update/KSSetupManager.h"
#include "update/KSSyncController.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "base/KSDefaults.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrinefoundation/KSHardwareDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSSecurityDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineui/KSUINotificationNames.h"
#include "kestrineui/KSUISound.h"
#include "rearward/RWSHIDServicesProximity.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWEventQueueLock.h"
#include "sillwork/SWSettingFlag.h"
#include "welkin/WKProcess.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKWorkspaceEventQueue.h"

void KSLockAfterCall::lockAfterCallDidEndForLockPress(bool forLockPress) {
    // Both flags are cleared ahead of the early returns, so a call that ends without a lock leaves
    // neither behind.
    _dontLockOnNextLockUp = false;
    KSWorkspaceClearInterruptedByPhoneFlag();
    KSLogCommon().info("locking after call");
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    // Emergency callback mode overrides everything below, a lock press included: the device stays
    // unlocked.
    if (telephony->isEmergencyCallbackModeEnabled())
        return;
    const auto activeAlert = KSAlert::fromWorkspace(KSWorkspaceActiveAlert());
    const bool lockScreenActive = activeAlert && activeAlert->isKindOf<KSLockScreenViewControllerBase>();
    // Compared by identity. Testing activeAlert first keeps a missing alert from matching a
    // missing in-call alert.
    const bool inCallAlertActive =
        activeAlert &&
        KSShellServices::current().telephony().inCallAlertManager()->currentActiveInCallAlert() == activeAlert;
    const bool callExists =
        telephony->inCall() || KSShellServices::current().telephony().conferenceManager()->inVidlink();
    // Already locked, so no second lock; a lock press still has to darken the screen. A lock
    // screen that is active while the UI is not locked goes on to the lock below.
    if (lockScreenActive && KSShellServices::current().lock().lockScreenManager()->isUILocked()) {
        if (forLockPress)
            KSShellServices::current().backlight().backlightController()->setBacklightFactor(
                0, KSBacklightChangeSourceFullScreenAlert);
        return;
    }
    const bool animate = inCallAlertActive && callExists && !lockScreenActive;
    // For example, a lock press with the in-call alert in front and a call still up makes both
    // values true, and the lock's own animation dims the screen. With no call left both are false,
    // and the press may take the fade below instead.
    const bool shouldDim = forLockPress && animate;
    // Captured by value, because the fade's completion may run this after the method has returned.
    const auto lock = [animate, shouldDim, forLockPress] {
        KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(
            KSLockSource::AfterCall, {.animateLockScreenActivation = animate,
                                      .animateLockScreenActivationShouldDim = shouldDim,
                                      .lockAutomatically = true,
                                      .useScreenOffMode = forLockPress,
                                      .forceLock = true,
                                      .afterCall = true});
        // Comes after the lock, since the setup application is to run under the lock screen that
        // the lock puts up.
        if (KSShellServices::current().update().setupManager()->isInSetupMode())
            relaunchSetupApplicationUnderLockScreen();
    };
    const auto fade = KSShellServices::current().lock().screenFadeAnimationController();
    // The fade is just for a lock press with the screen on, no dimming animation and no fade-out
    // under way. A call that ends without a press, for instance, locks here at once.
    if (shouldDim || !forLockPress || !KSShellServices::current().backlight().backlightController()->screenIsOn() ||
        fade->isFadeOutAnimationInProgress()) {
        lock();
        return;
    }
    fade->fadeOutForSourceCompletion(KSBacklightChangeSourceFullScreenAlert, [lock] {
        // A fade back in that began meanwhile means the user is back: no lock.
        if (!KSShellServices::current().lock().screenFadeAnimationController()->isFadeInAnimationInProgress())
            lock();
    });
}

void KSLockAfterCall::noteBacklightControllerUndimming() {
    const auto& lockButton = _application.lockHardwareButton();
    // While the button is held its release is still to come, so the flag must survive until then.
    // A missing button object counts as not held.
    if (!lockButton || !lockButton->isButtonDown()) {
        _dontLockOnNextLockUp = false;
    }
}

void KSLockAfterCall::proximityChanged(const Notification& notification) {
    const bool near = notification.userInfo()[std::string(kKSNotificationKeyState)].boolValue();
    KSLogCommon().info("Object is within proximity notification: %s", near ? "TRUE" : "FALSE");
    const auto backlight = KSShellServices::current().backlight().backlightController();
    if (near) {
        backlight->setBacklightFactorToZeroForProx();
    } else {
        backlight->restoreBacklightFactorForProx();
    }
}

void KSLockAfterCall::setProximityEventsEnabled(bool enabled) {
    if (enabled == _proximityEventsEnabled) {
        return;
    }
    // Stored before the update, which reads it.
    _proximityEventsEnabled = enabled;
    updateProximitySettings();
}

void KSLockAfterCall::updateProximitySettings() {
    KS_ASSERT_MAIN_THREAD();
    // Tested as a bit: modes of 3 match, modes of 1 do not.
    constexpr std::uint64_t kProximityEventsMode = 2;
    std::optional<std::string> client;
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    if (const auto scenes = sceneManager ? sceneManager->externalForegroundApplicationScenes() : nullptr) {
        for (const auto& scene : *scenes) {
            const auto& clientSettings = scene->clientSettings();
            if (clientSettings && (clientSettings->proximityDetectionModes() & kProximityEventsMode) != 0 &&
                scene->clientProcess()) {
                // The loop goes on after a match, so of several matching scenes the last one names
                // the client.
                client = scene->clientProcess()->bundleIdentifier();
            }
        }
    }
    // A foreground scene that wants the events comes first; the shell's own identifier is used
    // when there is none and the events are enabled here.
    if (!client && _proximityEventsEnabled) {
        client = std::string(Kestrine::kSensorClientIdentifier);
    }
    // Also called with no client, so that one named earlier does not stay in place once nobody
    // wants the events.
    RWSHIDServicesSetProximityEventsClient(client);
}

void KSLockAfterCall::relaunchSetupApplicationUnderLockScreen() {
    const auto setup = KSShellServices::current().applications().applicationController()->setupApplication();
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    if (!setup || !workspace)
        return;
    const auto entity = KSWorkspaceApplication::entityForApplication(setup);
    // Set on the entity before the request is made from it, so that the activation carries the
    // setting.
    entity->setFlagForActivationSetting(SWSettingFlagYes,
                                        kKSAppActivationSettingLaunchForegroundUnderLockScreen);
    const auto request = workspace->createRequestForApplicationActivationOptions(entity, 1);
    request->setEventLabel("ActivateGreetel");
    workspace->executeTransitionRequest(request);
}
