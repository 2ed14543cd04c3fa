/*
 * Runs the shell's edit on a mutable copy of the scene's client settings, then hands an immutable
 * copy to the handler that also serves committing clients.
 */
#include "welkin/WKSceneManager.h"

#include "welkin/WKProcess.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSSceneClientSettings.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"

#include <string>

void WKSceneManager::updateClientSettingsOfLocalScene(
    const std::shared_ptr<WKScene>& scene, const std::function<void(WKSMutableSceneClientSettings&)>& block) {
    KS_ASSERT_MAIN_THREAD();
    if (!scene || !scene->isValid() || !block) {
        return;
    }
    const std::shared_ptr<WKProcess>& process = scene->clientProcess();
    // A scene whose process is null is refused here too, and the log then says "gone".
    if (!process || !process->isSystemApplicationProcess()) {
        WKLogSceneManager().error("Refusing to change the client settings of scene %{public}@: its client is %@",
                                  scene->identifier(), process ? process->succinctDescription() : std::string("gone"));
        return;
    }
    std::shared_ptr<WKSMutableSceneClientSettings> clientSettings = scene->clientSettings()->mutableCopy();
    block(*clientSettings);
    // No update is being committed here, so there is no transition context to pass.
    _clientDidUpdateClientSettings(scene, clientSettings->copy(), nullptr);
}
