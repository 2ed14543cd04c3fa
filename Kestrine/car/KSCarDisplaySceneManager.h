#pragma once

#include "scenes/KSSceneManager.h"

// The scene manager of a car's display: the car's scene layout and window
// layout, for the car screen controller of its display (the base's while
// there is none), and
// the two scene actions only the car handles: a knob movement a scene hands
// on goes to the car's focus, and a back press an application did not
// handle goes to the car screen while now playing or that application is
// in front. Made by the scene-manager coordinator for a car display only;
// main thread only.
class KSCarDisplaySceneManager final : public KSSceneManager {
public:
    using KSSceneManager::KSSceneManager;

protected:
    std::shared_ptr<KSSceneLayoutViewController>
    _newLayoutControllerForDisplay(const std::shared_ptr<WKSDisplay>& display) override;
    // The whole car screen, clipped; the shell window's default without a
    // car screen controller.
    std::shared_ptr<KSWindowLayoutStrategy> _sceneWindowLayoutStrategy() override;
    bool _handleActionForScene(const std::shared_ptr<WKSAction>& action,
                               const std::shared_ptr<WKScene>& scene) override;
};
