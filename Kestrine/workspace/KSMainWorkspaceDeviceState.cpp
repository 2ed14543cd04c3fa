#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspace.h"

#include "alerts/KSAlertManager.h"
#include "alerts/KSModalAlertPresentationCoordinator.h"
#include "assistant/KSCommandTabController.h"
#include "notifications/KSNotificationCenterController.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSPresentationHost.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "rearward/RWSEventFocusManager.h"
#include "welkin/WKProcess.h"
#include "welkin/WKProcessState.h"
#include "welkin/WKScene.h"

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
