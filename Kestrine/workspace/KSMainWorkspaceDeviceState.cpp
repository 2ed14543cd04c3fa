#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspace.h"

#include "alerts/KSAlertManager.h"
#include "alerts/KSModalAlertPresentationCoordinator.h"
#include "applications/KSPlatformController.h"
#include "assistant/KSCommandTabController.h"
#include "base/KSDefaults.h"
#include "notifications/KSNotificationCenterController.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSPresentationHost.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "kestrinefoundation/KSWorkspaceDefaults.h"
#include "praxwarden/PWProfileConnection.h"
#include "rearward/RWSEventFocusManager.h"
#include "welkin/WKProcess.h"
#include "welkin/WKProcessState.h"
#include "welkin/WKScene.h"

void KSMainWorkspace::_observeTrellisSettings() {
    // Made while the workspace is being made: the registrations end with it (see the destructor).
    _trellisPreferenceObservation =
        KSShellServices::current().localDefaults()->workspaceDefaults()->observeDefaultOnQueueWithBlock(
            "trellisEnabled", DispatchQueue::main(), [this] { _trellisPrefMayHaveChanged(); });
    _notificationObservers.push_back(NotificationCenter::defaultCenter()->addObserverForName(
        std::string(PWEffectiveSettingsChangedNotification), nullptr, nullptr,
        [this](const Notification&) { _updateTrellisEnablementAndNotify(true); }));
}

void KSMainWorkspace::_updateTrellisEnablementAndNotify(bool notify) {
    const bool enabled =
        KSShellServices::current().localDefaults()->workspaceDefaults()->isTrellisEnabled() &&
        PWProfileConnection::sharedConnection()->isMultitaskingAllowed() &&
        KSShellServices::current().platformController()->isTrellisDevice();
    if (enabled == _trellisEnabled) {
        return;
    }
    _trellisEnabled = enabled;
    if (!enabled) {
        // A side application shown now leaves the screen.
        requestTransitionWithOptionsBuilderValidator(kKSWorkspaceRequestOptionDeactivateSide, nullptr, nullptr);
    }
    if (notify) {
        NotificationCenter::defaultCenter()->post(std::string(KSTrellisEnabledStateChangedNotification), nullptr);
    }
}

void KSMainWorkspace::updateFrontMostApplicationEventPort() {
    const auto& host = KSShellServices::current().presentationHost();
    const auto& modalAlerts = host ? host->modalAlertPresentationCoordinator() : nullptr;
    const auto notificationCenter = KSShellServices::current().notificationCenterController();
    const auto commandTab = KSShellServices::current().commandTabControllerIfExists();
    // The shell keeps the hardware events of the main display while one of its own surfaces is up.
    const bool shellKeepsFocus = _alertManager->activeAlert() || (modalAlerts && modalAlerts->isShowingModalAlert()) ||
                                 (notificationCenter && notificationCenter->isVisible()) ||
                                 (commandTab && commandTab->isVisible());
    RWSEventFocusManager::sharedInstance()->setSystemAppControlsFocusOnMainDisplay(shellKeepsFocus);
}

void KSMainWorkspace::_deviceWillEnableDisplaySecureMode() {
    if (_foregroundAppPidsWhenDisplaySecureModeWasEnabled) {
        return;
    }
    std::set<pid_t> pids;
    if (const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager()) {
        for (const auto& scene : *manager->externalForegroundApplicationScenes()) {
            if (const auto& process = scene->clientProcess(); process && process->state()) {
                pids.insert(process->state()->pid());
            }
        }
    }
    _foregroundAppPidsWhenDisplaySecureModeWasEnabled = std::move(pids);
}

void KSMainWorkspace::_deviceWillDisableDisplaySecureMode() {
    _foregroundAppPidsWhenDisplaySecureModeWasEnabled.reset();
}
