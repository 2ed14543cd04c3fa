#pragma once

#include <cstdint>
#include <memory>

class KSSceneManager;
class WKScene;

// Hears when one of a manager's application scenes starts or stops counting
// as a reported foreground scene (KSSceneManager::externalForegroundApplicationScenes).
// Main thread only; held weakly.
class KSSceneManagerDelegate {
public:
    virtual ~KSSceneManagerDelegate() = default;

    // `state` is 1 when the scene is now reported in the foreground, else 0.
    virtual void sceneManagerSceneWillTransitionToState(const std::shared_ptr<KSSceneManager>& manager,
                                                        const std::shared_ptr<WKScene>& scene,
                                                        std::uint64_t state) = 0;
};
