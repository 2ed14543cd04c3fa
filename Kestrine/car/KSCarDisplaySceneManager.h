#pragma once

#include "scenes/KSSceneManager.h"

// The scene manager of a car's display. The car display lays nothing out of
// its own yet, so it keeps the base's bookkeeping. Made by the scene-manager
// coordinator for a car display only; main thread only.
class KSCarDisplaySceneManager final : public KSSceneManager {
public:
    using KSSceneManager::KSSceneManager;
};
