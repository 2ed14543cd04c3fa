#include "scenes/KSSceneManagerCoordinator.h"

#include "scenes/KSSceneManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKDisplayManager.h"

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
