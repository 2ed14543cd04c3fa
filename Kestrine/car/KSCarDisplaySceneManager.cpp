#include "car/KSCarDisplaySceneManager.h"

#include "car/KSCorvidSceneLayoutViewController.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"

std::shared_ptr<KSSceneLayoutViewController>
KSCarDisplaySceneManager::_newLayoutControllerForDisplay(const std::shared_ptr<WKSDisplay>& display) {
    const auto manager = KSCorvidScreenManager::sharedInstanceIfExists();
    const auto controller = manager ? manager->screenControllerForDisplay(display) : nullptr;
    if (!controller) {
        // Every scene manager needs a layout controller: the plain one.
        return KSSceneManager::_newLayoutControllerForDisplay(display);
    }
    return std::make_shared<KSCorvidSceneLayoutViewController>(display, controller->sessionConfiguration());
}
