#include "workspace/KSExternalDisplayUpdateSlaveTransaction.h"

#include "applications/KSApplication.h"
#include "assistant/KSExternalDisplayController.h"
#include "workspace/KSExternalDisplayWorkspaceTransitionRequest.h"

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcess.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneSettings.h"

#include <set>

KSExternalDisplayUpdateSlaveTransaction::KSExternalDisplayUpdateSlaveTransaction(
    std::shared_ptr<KSExternalDisplayWorkspaceTransitionRequest> request)
    : KSWorkspaceTransaction(std::move(request)) {}

void KSExternalDisplayUpdateSlaveTransaction::_begin() {
    KSWorkspaceTransaction::_begin();
    std::set<pid_t> foregroundProcesses;
    for (const auto& application :
         KSExternalDisplayController::sharedInstance()->expectedForegroundAppsOnDisplay(display())) {
        if (const auto& process = application->process()) {
            foregroundProcesses.insert(process->pid());
        }
    }
    const auto& target = display();
    WKSceneManager::sharedInstance()->enumerateScenesWithBlock([&](const std::shared_ptr<WKScene>& scene) {
        if (!scene->isValid() || !scene->display() || !target || !scene->display()->isEqual(*target)) {
            return;
        }
        const bool background = !scene->clientProcess() || !foregroundProcesses.contains(scene->clientProcess()->pid());
        if (scene->settings()->isBackgrounded() != background) {
            scene->updateSettingsWithBlock(
                [background](WKSMutableSceneSettings& settings) { settings.setBackgrounded(background); });
        }
    });
}
