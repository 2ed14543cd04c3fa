#include "animations/KSDismissableOverlay.h"
#include "base/KSShellServices.h"
#include "workspace/KSFullScreenAlertManager.h"
#include "workspace/KSMainWorkspace.h"

#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSAlertItemProvider.h"
#include "workspace/KSAssistantWorkspaceProvider.h"
#include "workspace/KSNotificationsWorkspaceProvider.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "rearward/RWSEventFocusManager.h"
#include "welkin/WKProcess.h"
#include "welkin/WKProcessState.h"
#include "welkin/WKScene.h"

void KSMainWorkspace::updateFrontMostApplicationEventPort() {
    const bool notificationCenterVisible = _providers.notifications->isNotificationCenterVisibleOnceMade();
    const auto& commandTab = _providers.animations.commandTab;
    // The shell keeps the hardware events of the main display while one of its own surfaces is up.
    const bool shellKeepsFocus = _alertManager->activeFullScreenAlert() ||
                                 _providers.alertItems->isShowingModalAlert() || notificationCenterVisible ||
                                 (commandTab && commandTab->isShowing());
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
