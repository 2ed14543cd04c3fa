/*
 * Answers the panel's modules by passing each question or change on to the shell service that owns
 * it, looked up anew on each call. Opening an application and proving who the user is take longer
 * while the device is passcode-locked: the panel is dismissed first, its completion asks the
 * presentation host to unlock, and the answer decides what follows. Those steps are chained
 * through completions that carry their own copies of what they need, since they can run after the
 * call that started them has returned.
 */
#include "controlcenter/KSControlCenterSystemAgent.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "controlcenter/KSControlCenterController.h"
#include "controlcenter/KSControlCenterPresentationHost.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSOrientationLockManager.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSMediaController.h"
#include "statusbar/KSWiFiManager.h"
#include "telephony/KSTelephonyManager.h"
#include "applications/KSActivationSettings.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "rearward/RWSBrightness.h"
#include "sillwork/SWSettingFlag.h"
#include "welkin/WKScene.h"

namespace {

// What the control centre asks of the shell above it (none before the shell starts).
const std::shared_ptr<KSControlCenterPresentationHost>& presentationHost() {
    return KSShellServices::current().controlCenter().controlCenterPresentationHost();
}

// False without a host, so an application then opens at once and a prompt reports true without
// asking.
bool isPasscodeLocked() {
    const auto& host = presentationHost();
    return host && host->lockStateHasPasscodeLock();
}

// The lock screen manager is asked to unlock for the request (a failure without the shell).
void unlockWithRequestCompletion(const std::shared_ptr<const KSLockScreenUnlockRequest>& request,
                                 const std::function<void(bool unlocked)>& completion) {
    if (const auto& host = presentationHost()) {
        host->unlockWithRequestCompletion(request, completion);
    } else if (completion) {
        // Answered before returning, so a caller waiting for the unlock hears no even when there
        // is no host to ask.
        completion(false);
    }
}

// Both unlock paths share the source and differ in name and intent: opening an application
// authenticates and dismisses, a module's prompt only authenticates. The request is filled in here
// and handed on as const.
std::shared_ptr<const KSLockScreenUnlockRequest> unlockRequest(std::string_view name, std::int32_t intent) {
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setName(std::string(name));
    request->setSource(KSUnlockSource::DeviceUnlockRequest);
    request->setIntent(intent);
    return request;
}

// Airplane mode belongs to telephony, which reads and sets it.
std::shared_ptr<KSTelephonyManager> telephonyManager() {
    // Callers check the result for nullptr: reading the mode then gives false, and setting it logs
    // an error and changes nothing.
    return KSShellServices::current().telephony().telephonyManager();
}

} // namespace

std::shared_ptr<KSControlCenterSettings> KSControlCenterSystemAgent::prototypeSettings() const {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->controlCenterSettings();
}

std::shared_ptr<KSNotificationAndCCMaterialSettings> KSControlCenterSystemAgent::materialSettings() const {
    return KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->notificationAndCCMaterialSettings();
}

void KSControlCenterSystemAgent::dismissAnimatedCompletion(bool animated, std::function<void()> completion) const {
    KSShellServices::current().controlCenter().controlCenterController()->dismissAnimatedWithAdditionalAnimationsCompletion(
        animated, nullptr, std::move(completion));
}

void KSControlCenterSystemAgent::activateAppWithDisplayIDURLUnlockIfNecessary(const std::string& bundleIdentifier,
                                                                               const std::string& url,
                                                                               bool unlockIfNecessary) const {
    // Captures copies of both strings, because behind a passcode this runs long after the caller's
    // references may have gone.
    auto launch = [bundleIdentifier, url](bool succeeded) {
        if (!succeeded) {
            // A refused or abandoned unlock drops the launch without a word to the caller.
            return;
        }
        KSWorkspaceLaunch({.bundleIdentifier = bundleIdentifier, .source = KSLaunchSource::ControlCenter, .url = url});
    };
    // Either condition alone is enough: a passcode-locked device with unlockIfNecessary false
    // still launches here, with the panel left to whatever the launch does to it.
    if (!isPasscodeLocked() || !unlockIfNecessary) {
        launch(true);
        return;
    }
    // The unlock is asked for from the dismissal's completion and not beside it, so the panel has
    // gone before the request reaches the host.
    dismissAnimatedCompletion(true, [launch = std::move(launch)] {
        unlockWithRequestCompletion(
            unlockRequest(kAppLaunchUnlockName, KSLockScreenUnlockRequest::AuthenticateAndDismiss), launch);
    });
}

void KSControlCenterSystemAgent::promptForUnlockIfNecessary(std::function<void(bool)> completion) const {
    // The answer comes before this function returns, so callers must be ready for a completion
    // that runs inside the call. An empty completion is allowed on each path.
    if (!isPasscodeLocked()) {
        if (completion) {
            completion(true);
        }
        return;
    }
    dismissAnimatedCompletion(true, [completion = std::move(completion)] {
        unlockWithRequestCompletion(
            unlockRequest(kAuthenticatedUIUnlockName, KSLockScreenUnlockRequest::AuthenticateOnly),
            [completion](bool unlocked) {
                // Looked up when the answer arrives instead of being captured, so the pending
                // request does not hold the controller.
                const auto controlCenter = KSShellServices::current().controlCenter().controlCenterController();
                // Success with the panel closed brings the panel back and reports true from the
                // presentation's completion. If the panel is already up, or the unlock failed, the
                // code below reports the result directly: true in the first case, false in the
                // second, and a failure leaves the panel closed.
                if (unlocked && !controlCenter->isPresented()) {
                    controlCenter->presentAnimatedCompletion(true, [completion] {
                        if (completion) {
                            completion(true);
                        }
                    });
                    // Without this return the completion would be called a second time, and before
                    // the panel is back.
                    return;
                }
                if (completion) {
                    completion(unlocked);
                }
            });
    });
}

bool KSControlCenterSystemAgent::isRingerMuted() const {
    KS_ASSERT_MAIN_THREAD();
    return KSShellServices::current().statusBar().mediaController()->isRingerMuted();
}

void KSControlCenterSystemAgent::setRingerMuted(bool muted) const {
    KS_ASSERT_MAIN_THREAD();
    KSShellServices::current().statusBar().mediaController()->setRingerMuted(muted);
}

void KSControlCenterSystemAgent::lockOrientation() const {
    KS_ASSERT_MAIN_THREAD();
    KSShellServices::current().backlight().orientationLockManager()->lock();
}

void KSControlCenterSystemAgent::unlockOrientation() const {
    KS_ASSERT_MAIN_THREAD();
    KSShellServices::current().backlight().orientationLockManager()->unlock();
}

// Reads the user's own lock. The manager also keeps override reasons, which are a separate set and
// are not consulted here.
bool KSControlCenterSystemAgent::isOrientationLocked() const {
    KS_ASSERT_MAIN_THREAD();
    return KSShellServices::current().backlight().orientationLockManager()->isUserLocked();
}

bool KSControlCenterSystemAgent::isInAirplaneMode() const {
    KS_ASSERT_MAIN_THREAD();
    const auto telephony = telephonyManager();
    return telephony && telephony->isInAirplaneMode();
}

void KSControlCenterSystemAgent::setInAirplaneMode(bool enabled) const {
    KS_ASSERT_MAIN_THREAD();
    const auto telephony = telephonyManager();
    // Without telephony there is nothing to hold the mode, so the request is logged as an error
    // and isInAirplaneMode goes on answering false.
    if (!telephony) {
        KSLogCommon().error("Control centre cannot turn airplane mode %s: no telephony", enabled ? "on" : "off");
        return;
    }
    KSLogCommon().info("Control centre turns airplane mode %s", enabled ? "on" : "off");
    // The device's radios follow the switch: Wi-Fi goes off with it and
    // comes back as it was.
    telephony->setIsInAirplaneMode(enabled);
}

void KSControlCenterSystemAgent::updateWifiDevicePresence() const {
    KS_ASSERT_MAIN_THREAD();
    KSShellServices::current().statusBar().wiFiManager()->updateDevicePresence();
}

void KSControlCenterSystemAgent::setWifiPowered(bool powered) const {
    KS_ASSERT_MAIN_THREAD();
    KSShellServices::current().statusBar().wiFiManager()->setPowered(powered);
}

bool KSControlCenterSystemAgent::wifiDevicePresent() const {
    KS_ASSERT_MAIN_THREAD();
    return KSShellServices::current().statusBar().wiFiManager()->devicePresent();
}

bool KSControlCenterSystemAgent::wifiIsPowered() const {
    KS_ASSERT_MAIN_THREAD();
    return KSShellServices::current().statusBar().wiFiManager()->isPowered();
}

bool KSControlCenterSystemAgent::handsetRouteIsSelected() const {
    KS_ASSERT_MAIN_THREAD();
    return KSShellServices::current().statusBar().mediaController()->handsetRouteIsSelected();
}

std::string KSControlCenterSystemAgent::nameOfPickedRoute() const {
    KS_ASSERT_MAIN_THREAD();
    return KSShellServices::current().statusBar().mediaController()->nameOfPickedRoute();
}

bool KSControlCenterSystemAgent::wirelessDisplayRouteIsPicked() const {
    KS_ASSERT_MAIN_THREAD();
    return KSShellServices::current().statusBar().mediaController()->wirelessDisplayRouteIsPicked();
}

bool KSControlCenterSystemAgent::isMediaPlaying() const {
    return KSShellServices::current().statusBar().mediaController()->isPlaying();
}

// Brightness is read from and written to the shared RWSBrightness directly, while volume goes
// through the shell's media controller.
float KSControlCenterSystemAgent::brightness() const {
    return RWSBrightness::sharedInstance()->brightness();
}

void KSControlCenterSystemAgent::setBrightness(float brightness) const {
    RWSBrightness::sharedInstance()->setBrightness(brightness);
}

float KSControlCenterSystemAgent::volume() const {
    return KSShellServices::current().statusBar().mediaController()->volumeIncludingPendingChange();
}

void KSControlCenterSystemAgent::setVolume(float volume) const {
    KSShellServices::current().statusBar().mediaController()->setVolume(volume);
}

// Empty when there is no scene manager for the main display, so an empty list does not tell that
// apart from no application in front.
std::vector<std::string> KSControlCenterSystemAgent::getFGSceneIdentifiers() const {
    std::vector<std::string> identifiers;
    if (const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager()) {
        for (const auto& scene : *manager->externalForegroundApplicationScenes()) {
            identifiers.push_back(scene->identifier());
        }
    }
    return identifiers;
}

std::string KSControlCenterSystemAgent::frontmostApplicationDisplayID() const {
    const auto application = KSWorkspaceFrontmostApplication();
    return application ? application->bundleIdentifier() : std::string();
}

// Also false without a host. It asks for the UI lock, whereas the unlock paths above ask for the
// passcode lock, and the two can differ.
bool KSControlCenterSystemAgent::isUILocked() const {
    const auto& host = presentationHost();
    return host && host->lockStateHasUILock();
}

// Nothing is kept here: each call makes a separate assertion and the caller holds it.
std::shared_ptr<KSAppStatusBarSettingsAssertion> KSControlCenterSystemAgent::hideStatusBarAssertion() const {
    return std::make_shared<KSAppStatusBarSettingsAssertion>(true, 9, std::string(kHideStatusBarReason));
}
