#pragma once

#include "scenes/KSSceneManager.h"

// The scene manager of a car's display: the car's scene layout, for the car
// screen controller of its display (the base's while there is none). Made by
// the scene-manager coordinator for a car display only; main thread only.
class KSCarDisplaySceneManager final : public KSSceneManager {
public:
    using KSSceneManager::KSSceneManager;

protected:
    std::shared_ptr<KSSceneLayoutViewController>
    _newLayoutControllerForDisplay(const std::shared_ptr<WKSDisplay>& display) override;
};
