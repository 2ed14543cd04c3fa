#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class WKSAction;
class WKScene;
class WKSceneManager;
class WKSSceneClientSettings;
class WKSSceneClientSettingsDiff;
class WKSSceneTransitionContext;

// The one party that decides for the scene manager (the shell). Asked and
// told on the main thread. Held weakly; every operation is optional, and an
// absent delegate answers 0 and nullptr.
class WKSceneManagerDelegate {
public:
    virtual ~WKSceneManagerDelegate() = default;

    // Asked once, when the scene is made, before the observers hear of it;
    // the scene keeps the answer (WKScene::hostingPolicy).
    virtual std::int64_t sceneManagerHostingPolicyForScene(const std::shared_ptr<WKSceneManager>& /*manager*/,
                                                           const std::shared_ptr<WKScene>& /*scene*/) {
        return 0;
    }
    // Asked for an update that came without a transition context; nullptr
    // leaves it without one.
    virtual std::shared_ptr<WKSSceneTransitionContext>
    sceneManagerCreateDefaultTransitionContextForScene(const std::shared_ptr<WKSceneManager>& /*manager*/,
                                                       const std::shared_ptr<WKScene>& /*scene*/) {
        return nullptr;
    }
    // The client changed its client settings; `diff` lists only the fields
    // that changed, and the scene already has the new ones. The transition
    // context is that of the update the client was committing (may be nullptr).
    virtual void sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<WKSceneManager>& /*manager*/, const std::shared_ptr<WKScene>& /*scene*/,
        const std::shared_ptr<const WKSSceneClientSettingsDiff>& /*diff*/,
        const std::shared_ptr<const WKSSceneClientSettings>& /*oldClientSettings*/,
        const std::shared_ptr<WKSSceneTransitionContext>& /*transitionContext*/) {}
    // The client sent actions to its scene's host.
    virtual void
    sceneManagerSceneDidReceiveActions(const std::shared_ptr<WKSceneManager>& /*manager*/,
                                       const std::shared_ptr<WKScene>& /*scene*/,
                                       const std::vector<std::shared_ptr<WKSAction>>& /*actions*/) {}
};
