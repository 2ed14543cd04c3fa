/*
 * Looks up the scene manager of the transaction's display and destroys its scenes inside one
 * synchronized change; without a coordinator or a manager, nothing is done.
 */
#include "workspace/KSExternalDisplayTearDownSlaveTransaction.h"

#include "base/KSShellServices.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"

#include "welkin/WKSceneManager.h"

void KSExternalDisplayTearDownSlaveTransaction::_doWork() {
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    const auto manager = coordinator ? coordinator->sceneManagerForDisplay(display()) : nullptr;
    if (!manager) {
        return;
    }
    WKSceneManager::synchronizeChanges([&manager] { manager->destroyAllScenes(); });
}
