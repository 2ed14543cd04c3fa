#include "workspace/KSExternalDisplayTearDownSlaveTransaction.h"

#include "workspace/KSExternalDisplayWorkspaceTransitionRequest.h"

#include "welkin/WKSDisplay.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

#include <string>
#include <vector>

KSExternalDisplayTearDownSlaveTransaction::KSExternalDisplayTearDownSlaveTransaction(
    std::shared_ptr<KSExternalDisplayWorkspaceTransitionRequest> request)
    : KSWorkspaceTransaction(std::move(request)) {}

void KSExternalDisplayTearDownSlaveTransaction::_begin() {
    KSWorkspaceTransaction::_begin();
    const auto manager = WKSceneManager::sharedInstance();
    const auto& target = display();
    std::vector<std::string> identifiers;
    manager->enumerateScenesWithBlock([&](const std::shared_ptr<WKScene>& scene) {
        if (scene->isValid() && scene->display() && target && scene->display()->isEqual(*target)) {
            identifiers.push_back(scene->identifier());
        }
    });
    for (const auto& identifier : identifiers) {
        manager->destroySceneWithTransitionContext(identifier, nullptr);
    }
}
