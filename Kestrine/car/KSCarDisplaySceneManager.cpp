/*
 * Fits scene handling to a car display by looking up the display's screen controller whenever one
 * is needed and taking the session configuration from it. Without a controller, scene layout and
 * window placement fall back to the base scene manager. Focus movements and qualifying back
 * presses go to that same controller, and other actions to the base.
 */
#include "car/KSCarDisplaySceneManager.h"

#include "base/KSShellServices.h"
#include "car/KSCarWindowLayoutStrategy.h"
#include "car/KSCorvidSceneLayoutViewController.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "car/KSCorvidSessionConfiguration.h"

#include "welkin/WKScene.h"
#include "welkin/WKUIFocusMovementAction.h"
#include "welkin/WKUIHandleBackAction.h"

#include <algorithm>

namespace {

// Null when there is no screen manager or it has no controller for the display. The lookup is made
// anew on each call, so a controller that appears later is found.
std::shared_ptr<KSCorvidScreenController> screenControllerFor(const std::shared_ptr<WKSDisplay>& display) {
    const auto manager = KSShellServices::current().car().corvidScreenManagerIfExists();
    return manager ? manager->screenControllerForDisplay(display) : nullptr;
}

} // namespace

std::shared_ptr<KSSceneLayoutViewController>
KSCarDisplaySceneManager::_newLayoutControllerForDisplay(const std::shared_ptr<WKSDisplay>& display) {
    const auto controller = screenControllerFor(display);
    if (!controller) {
        // Every scene manager needs a layout controller: the plain one.
        return KSSceneManager::_newLayoutControllerForDisplay(display);
    }
    return std::make_shared<KSCorvidSceneLayoutViewController>(display, controller->sessionConfiguration());
}

std::shared_ptr<KSWindowLayoutStrategy> KSCarDisplaySceneManager::_sceneWindowLayoutStrategy() {
    const auto controller = screenControllerFor(display());
    if (!controller) {
        return KSSceneManager::_sceneWindowLayoutStrategy();
    }
    return KSCarWindowLayoutStrategy::strategyWithConfigurationLayout(controller->sessionConfiguration(),
                                                                      KSCarWindowLayout::FullScreen);
}

bool KSCarDisplaySceneManager::_handleActionForScene(const std::shared_ptr<WKSAction>& action,
                                                     const std::shared_ptr<WKScene>& scene) {
    const auto controller = screenControllerFor(display());
    if (const auto focus = std::dynamic_pointer_cast<WKUIFocusMovementAction>(action)) {
        if (controller) {
            controller->handleFocusMovementActionFromScene(focus->heading(), scene);
        }
        // Counts as handled even without a controller, so the base does not see focus movements.
        return true;
    }
    // A back press from a scene that is not in front, while now playing is not showing, goes on to
    // the base.
    if (std::dynamic_pointer_cast<WKUIHandleBackAction>(action) && controller) {
        const auto& foreground = *externalForegroundApplicationScenes();
        if (controller->isShowingNowPlaying() ||
            std::find(foreground.begin(), foreground.end(), scene) != foreground.end()) {
            controller->handleUnhandledBack();
            return true;
        }
    }
    return KSSceneManager::_handleActionForScene(action, scene);
}
