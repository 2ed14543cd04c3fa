#include "scenes/KSSceneManagerCoordinator.h"

#include "scenes/KSSceneManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"

std::shared_ptr<KSSceneManagerCoordinator> KSSceneManagerCoordinator::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSSceneManagerCoordinator>::get(
        [] { return std::make_shared<KSSceneManagerCoordinator>(); });
}

std::shared_ptr<KSSceneManagerCoordinator> KSSceneManagerCoordinator::sharedInstanceIfExists() {
    return SharedInstance<KSSceneManagerCoordinator>::ifExists();
}

KSSceneManagerCoordinator::KSSceneManagerCoordinator()
    : _mainDisplaySceneManager(std::make_shared<KSSceneManager>(
          WKDisplayManager::sharedInstance()->mainDisplay(), TKScreen::mainScreen())) {}

std::shared_ptr<KSSceneManager>
KSSceneManagerCoordinator::sceneManagerForDisplay(const std::shared_ptr<WKSDisplay>& display) const {
    if (display && _mainDisplaySceneManager->display()->isEqual(*display)) {
        return _mainDisplaySceneManager;
    }
    return nullptr;
}
